// realstep run for real: whatever its streams are, it reads nothing, writes nothing and ends 0.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/dos_report.h"
#include "tests/harness/case_table.h"
#include "tests/harness/run_program.h"
#include "tests/harness/syscalls.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;

// The cases run one program from outside and look at it in two ways. The first goes through a
// table of stream pairings and sees the exit status and the captured output, so a read whose bytes
// were dropped could pass it. The last runs the program under strace and looks at the system calls
// themselves. The cases share nothing but the program's path, so they can run alone and in any
// order.
const std::string realstep = harness::program_path("realstep");

TEST(realstep, reads_nothing_writes_nothing_and_ends_0) {
    const struct {
        const char* name;
        input_kind input;
        std::string bytes;
        output_kind output;
    } table[] = {
        {"empty input", input_kind::bytes, "", output_kind::pipe},
        {"a number", input_kind::bytes, "27\r\n", output_kind::pipe},
        {"invalid input", input_kind::bytes, "abc", output_kind::pipe},
        {"output a file", input_kind::file, "27", output_kind::file},
        {"output /dev/full", input_kind::bytes, "27", output_kind::full_device},
        {"output closed", input_kind::bytes, "27", output_kind::closed},
        {"output a pipe without reader", input_kind::bytes, "27", output_kind::broken_pipe},
        {"input closed", input_kind::closed, "", output_kind::pipe},
        {"input a directory", input_kind::directory, "", output_kind::pipe},
        {"an open pipe that nothing is written to", input_kind::open_pipe, "", output_kind::pipe},
        {"a terminal", input_kind::terminal, "27\n", output_kind::terminal},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        run_options options;
        options.input = row.input;
        options.stdin_bytes = row.bytes;
        options.output = row.output;
        // The limit matters most for the open pipe and the terminal: a program that waited there
        // for input would not end by itself, and shows up as timed_out instead.
        options.timeout_ms = 5000;
        auto result = harness::run(realstep, options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
}

TEST(realstep, the_case_table_over_pipes_files_and_a_terminal) {
    harness::expect_table_over_pairings("realstep", dos_report::reported_error);
}

TEST(realstep, makes_no_read_or_write_call) {
    REQUIRE_TOOL("strace");
    for (auto output : {output_kind::file, output_kind::terminal}) {
        auto trace = harness::trace_writes(realstep, "27\r\nmore", output);
        REQUIRE_TRACED(trace);
        for (const auto& call : trace.calls) {
            // Descriptors are compared as well as names, because starting a program may read other
            // files, such as shared libraries, and those reads are no fault.
            EXPECT_FALSE(call.name == "read" && call.fd == 0) << call.line;
            EXPECT_FALSE(call.name == "write" && call.fd == 1) << call.line;
        }
        EXPECT_EQ(trace.result.status, 0);
    }
}

}  // namespace
