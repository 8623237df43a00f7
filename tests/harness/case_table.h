// A program's case table: tests/<program>/cases.tsv, the rows that every build of the program
// (and every way of running it) is held to; the stream pairings that every way of running takes
// the rows over; and the one check of a run against its row.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/run_program.h"

namespace harness {

struct case_row {
    std::string input;
    std::string output;  // the exact bytes, when no report is expected
    int reported_error;  // the error number of the report that is the whole output, or 0
    int status;
};

// One row a line, its fields split by tabs: the whole standard input, the whole standard output
// (or "report NNN"), the exit status; bytes written as escaped() writes them; lines that start
// with # are notes. A table that cannot be read, or a row with too few fields, throws.
std::vector<case_row> load_cases(const std::string& program);

struct stream_pairing {
    const char* name;
    input_kind input;
    output_kind output;
};

void PrintTo(const stream_pairing& pairing, std::ostream* out);

// The pairings of standard input and output that a row's bytes must not depend on. Input is read
// ahead of need from neither: a pipe delivers what has been written so far, a file whole buffers.
// Output differs by kind: a file or pipe takes whole buffers and the rest at the exit, a terminal
// (a character device) each statement's bytes at the statement's end. Each system runs every
// pairing that it can make; what it makes of a kind, or why it leaves one out, is said where its
// tests run the table.
inline constexpr stream_pairing stream_pairings[] = {
    {"pipe_to_pipe", input_kind::bytes, output_kind::pipe},
    {"file_to_file", input_kind::file, output_kind::file},
    {"file_to_pipe", input_kind::file, output_kind::pipe},
    {"pipe_to_file", input_kind::bytes, output_kind::file},
    {"file_to_terminal", input_kind::file, output_kind::terminal},
};

// A layer's report form: the error number of output that is exactly one report, or -1 when it is
// not (dos_report::reported_error, win32_report::reported_error).
using report_reader = int (*)(const std::string& out);

// One run held to its row: the exit status, the exact bytes or a report of the row's error and
// nothing else, and nothing on standard error.
void expect_row(const case_row& expected, const run_result& result, report_reader reported_error);

// The way of running on Linux (natively, or under the emulator of the programs under test): every
// row of the program's table over every pairing, each run held to its row.
void expect_table_over_pairings(const std::string& program_name, report_reader reported_error);

}  // namespace harness
