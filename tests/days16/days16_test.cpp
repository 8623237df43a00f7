// days16 run for real: its cases over pipes, files and a terminal, the line form, and when the
// count reaches the system.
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

const std::string days16 = harness::program_path("days16");

TEST(days16, the_case_table_over_pipes_files_and_a_terminal) {
    harness::expect_table_over_pairings("days16", dos_report::reported_error);
}

// The line form ends at the CR LF of the number's line: the program never waits for more input
// on an open pipe or a terminal, even when the LF of a typed line comes only with a second fill.
TEST(days16, the_line_skip_ends_at_the_line_end_without_waiting_for_more) {
    const struct {
        const char* name;
        input_kind input;
        std::string bytes;
    } table[] = {
        {"an open pipe", input_kind::open_pipe, "27 rest\r\n"},
        {"a typed line", input_kind::terminal, "27 rest\n"},
        {"a typed line of 128 bytes", input_kind::terminal, "27" + std::string(125, ' ') + "\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        run_options options;
        options.input = row.input;
        options.stdin_bytes = row.bytes;
        options.timeout_ms = 5000;
        auto result = harness::run(days16, options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(harness::escaped(result.out), "113\\r\\n");
    }
}

TEST(days16, the_count_reaches_a_file_at_exit_and_a_character_device_at_the_line_end) {
    REQUIRE_TOOL("strace");
    for (auto output : {output_kind::file, output_kind::terminal}) {
        auto trace = harness::trace_writes(days16, "447", output);
        REQUIRE_TRACED(trace);
        ASSERT_EQ(trace.writes.size(), 1u);
        EXPECT_EQ(trace.writes[0].fd, 1);
        EXPECT_EQ(trace.writes[0].bytes, "30000\r\n");
    }
}

}  // namespace
