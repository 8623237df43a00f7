// zembra run for real: the case table over pipes, files and a terminal, the run-time error
// report, when bytes reach the system, failing streams, the interrupt and the binary itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <fstream>

#include "tests/harness/case_table.h"
#include "tests/harness/failing_streams.h"
#include "tests/harness/run_program.h"
#include "tests/harness/syscalls.h"
#include "tests/harness/win32_report.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;

// Set during static initialization, before any test runs. The shared case table takes the bare
// name instead of this path.
const std::string zembra = harness::program_path("zembra");

using win32_report::reported_error;


TEST(zembra, the_case_table_over_pipes_files_and_a_terminal) {
    harness::expect_table_over_pairings("zembra", reported_error);
}

TEST(zembra, report_place_is_the_same_from_run_to_run_and_differs_between_raise_points) {
    // The lambda returns a value, so it has to use EXPECT: ASSERT needs a function returning void.
    // A missing report shows up as error -1 and is logged with the input that caused it.
    auto place_for = [](const std::string& input) {
        run_options options;
        options.stdin_bytes = input;
        const win32_report::report found = win32_report::whole_report(harness::run(zembra, options).out);
        EXPECT_NE(found.error, -1) << input;
        return found.place;
    };
    const uint32_t invalid = place_for("abc");
    // This is 2^63 - 1, the largest signed 64-bit integer, so it is accepted as a number and fails
    // in the arithmetic, while "abc" fails as input.
    const uint32_t overflow = place_for("9223372036854775807");
    EXPECT_EQ(place_for("12abc"), invalid);  // the same check after the read
    EXPECT_EQ(place_for("8528817511"), overflow);  // the same overflow test, on a later day
    // Without this check, a place that was constant for every error would pass the two comparisons
    // above.
    EXPECT_NE(invalid, overflow);
}

TEST(zembra, every_report_has_the_same_caller_line) {
    run_options options;
    options.stdin_bytes = "abc";
    const std::string first = harness::run(zembra, options).out;
    options.stdin_bytes = "9223372036854775807";
    const std::string second = harness::run(zembra, options).out;
    // Both outputs must hold a report before the callers are compared, or two missing reports
    // could pass as equal.
    ASSERT_NE(reported_error(first), -1) << harness::escaped(first);
    ASSERT_NE(reported_error(second), -1) << harness::escaped(second);
    EXPECT_EQ(win32_report::find(first).caller, win32_report::find(second).caller);
}

// The shared table's Linux column for the Win32-style layer.
TEST(zembra, failing_streams_end_with_their_error) {
    harness::expect_failing_streams(
        &harness::failing_stream::on_linux, &harness::by_layer::win32,
        [](const harness::failing_stream& row) {
            return harness::run(zembra, harness::failing_stream_options(row));
        },
        reported_error);
}

// Beside the shared table's row of it: nothing reaches the file, as no write can grow it.
TEST(zembra, a_write_past_the_file_size_limit_is_error_101) {
    run_options options;
    options.output = output_kind::file_past_size_limit;
    options.stdin_bytes = "27";
    auto result = harness::run(zembra, options);
    // Linux answers a write past the size limit with SIGXFSZ, which kills a process by default.
    // Signal 0 with status 101 shows that the program exited by itself.
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 101);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST(zembra, interrupt_while_waiting_for_input_is_error_217) {
    run_options options;
    options.input = input_kind::open_pipe;
    // The signal is tied to the read system call, not to a delay, so it arrives while the program
    // is blocked waiting for input.
    options.on_started = harness::signal_in_call(SYS_read);
    auto result = harness::run(zembra, options);
    EXPECT_EQ(result.status, 217);
    EXPECT_EQ(reported_error(result.out), 217) << harness::escaped(result.out);
    EXPECT_EQ(result.err, "");
}

TEST(zembra, interrupt_while_waiting_reports_the_place_after_the_read) {
    run_options waiting;
    waiting.input = input_kind::open_pipe;
    waiting.on_started = harness::signal_in_call(SYS_read);
    const auto first = win32_report::whole_report(harness::run(zembra, waiting).out);
    const auto second = win32_report::whole_report(harness::run(zembra, waiting).out);
    EXPECT_EQ(first.error, 217);
    // Two runs are compared with each other, not with a fixed number, so a rebuild that moves the
    // code does not break the test.
    EXPECT_EQ(first.place, second.place);
}

TEST(zembra, count_reaches_a_file_once_at_exit_and_a_terminal_at_the_line_end) {
    REQUIRE_TOOL("strace");
    for (auto output : {output_kind::file, output_kind::terminal}) {
        auto trace = harness::trace_writes(zembra, "27", output);
        REQUIRE_TRACED(trace);
        // Stops here on a wrong count, since indexing an empty list below would be undefined.
        // Sending "113" and "\r\n" separately would make two writes and fail.
        ASSERT_EQ(trace.writes.size(), 1u);
        EXPECT_EQ(trace.writes[0].fd, 1);
        EXPECT_EQ(trace.writes[0].bytes, "113\r\n");
    }
}

TEST(zembra, report_reaches_a_terminal_line_by_line_and_a_file_in_one_write) {
    REQUIRE_TOOL("strace");
    auto on_file = harness::trace_writes(zembra, "abc", output_kind::file);
    REQUIRE_TRACED(on_file);
    ASSERT_EQ(on_file.writes.size(), 1u);
    EXPECT_EQ(reported_error(on_file.writes[0].bytes), 106);
    auto on_terminal = harness::trace_writes(zembra, "abc", output_kind::terminal);
    // One write per line makes four, and the last, at index 3, is the blank line that closes the
    // report.
    ASSERT_EQ(on_terminal.writes.size(), 4u);
    EXPECT_EQ(on_terminal.writes[3].bytes, "\r\n");
}

}  // namespace
