// Nothing is allocated while a program runs: each program of this test build (linked dynamically
// against glibc, so that memcheck sees every allocation) runs under valgrind, on its normal path
// and on a run-time error's.
//
// Label not-emulated: memcheck runs programs of its own processor only, and the build it checks
// is this test build's own; the ARM build's tests leave it out.
#include <gtest/gtest.h>

#include "tests/binary/built_programs.h"
#include "tests/harness/run_program.h"
#include "tests/harness/tool_reports.h"

namespace {

using harness::input_kind;

struct heap_run {
    const char* program;
    std::string input;
    input_kind input_from;
};

const heap_run heap_runs[] = {
    {"zembra", "27\n", input_kind::bytes},     {"zembra", "abc\n", input_kind::bytes},
    {"days32", "27\n", input_kind::bytes},     {"days32", "abc\n", input_kind::bytes},
    {"days16", "447\n", input_kind::bytes},    {"days16", "abc\n", input_kind::bytes},
    {"fill300", "301\n", input_kind::bytes},   {"fill300", "abc\n", input_kind::bytes},
    {"realstep", "", input_kind::bytes},       {"ntable", "7\r", input_kind::terminal},
    {"ntable", "abc\r", input_kind::terminal},
};

TEST(heap, no_program_allocates) {
    REQUIRE_TOOL("valgrind");
    for (const heap_run& row : heap_runs) {
        SCOPED_TRACE(std::string(row.program) + ", input \"" + harness::escaped(row.input) + "\"");
        harness::run_options options;
        options.input = row.input_from;
        options.stdin_bytes = row.input;
        // The programs write nothing to standard error, so memcheck's log has it to itself.
        options.launcher = {"valgrind", "--tool=memcheck", "--log-fd=2"};
        std::string log = harness::run(binary::dynamic_build_path(row.program), options).err;
        EXPECT_EQ(harness::heap_allocations(binary::lines_of(log)), 0) << log;
    }
}

}  // namespace
