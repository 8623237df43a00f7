// The Windows builds under Wine on Windows pipes, which the pipe runner
// (tests/harness/windows_tools/pipe_runner.cpp) makes with CreatePipe: a read after the last byte
// fails with the broken pipe (109), the end of the input, and a write once the reader has closed
// fails with 232, the pipe with no reader. The host's pipes of the other Wine tests say neither:
// their end is a read of 0 bytes. A message-mode pipe keeps each write apart, so the writes of a
// program to a pipe are seen as made. Both layers are here (zembra beside the DOS-style programs):
// the rows compare how each reads a broken pipe and writes to a closed one.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/harness/case_table.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"
#include "tests/harness/wine_runs.h"

namespace {

using wine::i686;
using wine::windows_build;
using wine::windows_output;
using wine::windows_program;
using wine::x86_64;

// Rows of the programs' case tables whose end of the input is the broken pipe: the read after
// "27", and the very first read of an empty pipe (as "type nul | days32" gives).
struct pipe_row {
    const char* program;
    harness::case_row row;
};

const pipe_row input_rows[] = {
    {"days32", {"27", "113", 0, 0}},
    {"days32", {"", "1", 0, 0}},
    {"days16", {"27", "113\r\n", 0, 0}},
    {"days16", {"", "2\r\n", 0, 0}},
    {"zembra", {"27", "113\r\n", 0, 0}},
    {"zembra", {"", "", 106, 106}},
};

class windows_pipes : public ::testing::TestWithParam<windows_build> {};

TEST_P(windows_pipes, a_broken_pipe_at_the_input_is_its_end) {
    const windows_build& build = GetParam();
    const std::string runner = wine::windows_fixture(build, "pipe_runner");
    REQUIRE_WINE_AND(build, runner);
    for (const auto& [name, row] : input_rows) {
        SCOPED_TRACE(std::string(name) + ", input \"" + harness::escaped(row.input) + "\"");
        const std::string program = windows_program(build, name);
        REQUIRE_TOOL(program);
        harness::expect_row(
            row, wine::run_on_windows_pipes(build, program, windows_output::pipe, row.input),
            harness::program_named(name).reported_error);
    }
}

// Both layers end with 101 (the DOS-style layer maps 232 to it, zembra's takes every failed
// write as 101); the report goes to the same closed pipe.
TEST_P(windows_pipes, output_to_a_pipe_whose_reader_has_closed_is_error_101) {
    const windows_build& build = GetParam();
    const std::string runner = wine::windows_fixture(build, "pipe_runner");
    REQUIRE_WINE_AND(build, runner);
    const auto reads_standard_input = [](const harness::program& program) {
        return program.reads == harness::reads::standard_input;
    };
    for (const std::string& name : harness::program_names(reads_standard_input)) {
        SCOPED_TRACE(name);
        const std::string program = windows_program(build, name);
        REQUIRE_TOOL(program);
        auto result = wine::run_on_windows_pipes(build, program, windows_output::closed, "27");
        EXPECT_EQ(result.status, 101);
        EXPECT_EQ(result.err, "");
    }
}

// A pipe is no character device: fill300 hands on only whole buffers of 128 bytes while it runs,
// and the rest at its exit, where a device would get each of its 300 statements.
TEST_P(windows_pipes, fill300_writes_to_a_pipe_only_whole_buffers_and_the_rest_at_exit) {
    const windows_build& build = GetParam();
    const std::string runner = wine::windows_fixture(build, "pipe_runner");
    const std::string fill300 = windows_program(build, "fill300");
    REQUIRE_WINE_AND(build, runner);
    REQUIRE_TOOL(fill300);
    const struct {
        const char* input;
        const char* message_sizes;
    } rows[] = {
        {"301", "128\n128\n128\n128\n128\n128\n24\n"},  // 792 bytes
        {"0", "128\n128\n128\n128\n88\n"},              // 600 bytes
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("input ") + row.input);
        auto result =
            wine::run_on_windows_pipes(build, fill300, windows_output::messages, row.input);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(row.message_sizes));
        EXPECT_EQ(result.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(windows, windows_pipes, ::testing::Values(i686, x86_64),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
