// The six programs as the tests know them, one row each: the one list that the binary, install,
// stress, Wine, DOSBox, document and release tests read (the build's own list is the top
// CMakeLists.txt's DAYSTEP_PROGRAMS). Adding a program is a row here, beside its build.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/case_table.h"

namespace harness {

enum class layer { win32, dos };

// What a run reads: a number on standard input, the keys of its terminal (ntable), or nothing.
enum class reads { standard_input, terminal, nothing };

struct program {
    std::string name;      // the Linux and Windows program
    std::string dos_name;  // NAME of the DOS build's NAME.EXE; "" for zembra, which has none
    harness::layer layer;
    harness::reads reads;
    report_reader reported_error;  // its layer's report reader
    // One short run, through a closed pipe, as expect_row holds a run to it: the input, and the
    // bytes (or the report) and status it ends with. ntable, with no terminal, ends at start-up.
    case_row sample;
    std::vector<int> statuses;  // every status its tests give it, each named by its manual page
};

const std::vector<program>& all_programs();

const program& program_named(const std::string& name);

// The DOS-style programs that read a number on standard input (days32, days16, fill300): they meet
// the same failing streams, and the README's table of statuses calls them the readers.
bool dos_reader(const program& program);

// The DOS-style programs that run on their standard streams alone, each held to its case table:
// all but ntable, which reads its terminal.
bool dos_stream_program(const program& program);

// The programs that chosen picks (every program without it), in the table's order; their names;
// their DOS names.
std::vector<program> programs_where(bool (*chosen)(const program&));
std::vector<std::string> program_names(bool (*chosen)(const program&) = nullptr);
std::vector<std::string> dos_names(bool (*chosen)(const program&) = nullptr);

// How GoogleTest shows a program in a test's name and messages.
inline void PrintTo(const program& program, std::ostream* out) { *out << program.name; }

}  // namespace harness
