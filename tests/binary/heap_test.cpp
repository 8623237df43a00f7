// Nothing is allocated while a program runs: each program of this test build (linked dynamically
// against glibc, so that memcheck sees every allocation) runs under valgrind, on its normal path
// and on a run-time error's.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "tests/binary/built_programs.h"
#include "tests/harness/run_program.h"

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

// The allocation count of memcheck's heap summary, or -1 when the log has none.
long allocations_in(const std::string& log_path) {
    std::ifstream log(log_path);
    const std::regex usage("total heap usage: ([0-9,]+) allocs");
    std::string line;
    while (std::getline(log, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, usage)) continue;
        return std::stol(std::regex_replace(match[1].str(), std::regex(","), ""));
    }
    return -1;
}

TEST(heap, no_program_allocates) {
    REQUIRE_TOOL("valgrind");
    for (const heap_run& row : heap_runs) {
        if (!binary::in_source(row.program)) continue;
        SCOPED_TRACE(std::string(row.program) + ", input \"" + harness::escaped(row.input) + "\"");
        char pattern[] = "/tmp/daystep-memcheck-XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        harness::run_options options;
        options.input = row.input_from;
        options.stdin_bytes = row.input;
        options.launcher = {"valgrind", "--tool=memcheck", std::string("--log-file=") + pattern};
        harness::run(binary::dynamic_build_path(row.program), options);
        EXPECT_EQ(allocations_in(pattern), 0);
        unlink(pattern);
    }
}

}  // namespace
