// The failure statuses of the DOS-style layer, held by each program that reads and writes: failing
// streams, invalid input and the keyboard interrupt, each with its status, the report where there
// is one, and never a byte on standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <string>

#include "tests/harness/dos_report.h"
#include "tests/harness/failing_streams.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"
#include "tests/harness/syscalls.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;

struct failure_case {
    const char* name;
    input_kind input;
    std::string stdin_bytes;
    bool interrupt;  // SIGINT once the program waits in its read
    int status;
    bool report_seen;  // the report reaches the pipe (else nothing does)
};

// The failures other than a failing stream (those are the shared table's, below), each with its
// output to a pipe.
const failure_case cases[] = {
    {"invalid input", input_kind::bytes, "abc", false, 106, true},
    {"a number out of range", input_kind::bytes, "2147483648", false, 106, true},
    {"interrupt while waiting on an open pipe", input_kind::open_pipe, "", true, 255, false},
};

class failure_statuses : public ::testing::TestWithParam<std::string> {};

TEST_P(failure_statuses, each_failure_ends_with_its_status) {
    const std::string program = harness::program_path(GetParam());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        run_options options;
        options.input = row.input;
        options.stdin_bytes = row.stdin_bytes;
        if (row.interrupt) options.on_started = harness::signal_in_call(SYS_read);
        auto result = harness::run(program, options);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.err, "");
        if (row.report_seen) {
            auto report = dos_report::find(result.out);
            EXPECT_EQ(report.error, row.status) << harness::escaped(result.out);
            EXPECT_EQ(report.before, "");
        } else {
            EXPECT_EQ(result.out, "");
        }
    }
}

// Where the report cannot be seen, strace still shows the one write that tried: a failed hand-over
// at the end of a normal run is placed where the main body called halt_program, a failed write of
// a character device at the check after its statement. (fill300's output outgrows the buffer, so
// a closed output fails at a check too.)
TEST(failure_places, a_report_nobody_can_read_is_still_tried_and_placed_in_the_main_body) {
    REQUIRE_TOOL("strace");
    for (const char* name : {"days32", "days16"}) {
        SCOPED_TRACE(name);
        const std::string program = harness::program_path(name);
        auto closed = harness::trace_writes(program, "27", output_kind::closed);
        auto full = harness::trace_writes(program, "27", output_kind::full_device);
        REQUIRE_TRACED(closed);
        REQUIRE_TRACED(full);
        auto report_of = [](const harness::trace& trace) {
            return trace.writes.empty() ? dos_report::report{}
                                        : dos_report::find(trace.writes.back().bytes);
        };
        auto at_exit = report_of(closed);
        auto at_check = report_of(full);
        EXPECT_EQ(at_exit.error, 6);
        EXPECT_EQ(at_check.error, 160);
        EXPECT_NE(at_exit.place, at_check.place);
        if (harness::have_tool("nm")) {
            EXPECT_TRUE(dos_report::in_main_body(program, at_exit)) << at_exit.place;
            EXPECT_TRUE(dos_report::in_main_body(program, at_check)) << at_check.place;
        }
    }
}

// The shared table's Linux column for the DOS-style layer. The closed descriptors hold under
// qemu-user too: while it loads the program, the emulator has the program's file open on the
// lowest free descriptor, which is the closed one, but it closes it again before the program
// starts.
TEST_P(failure_statuses, each_failing_stream_ends_with_its_status) {
    const std::string program = harness::program_path(GetParam());
    harness::expect_failing_streams(
        &harness::failing_stream::on_linux, &harness::by_layer::dos,
        [&](const harness::failing_stream& row) {
            return harness::run(program, harness::failing_stream_options(row));
        },
        dos_report::reported_error);
}

INSTANTIATE_TEST_SUITE_P(programs, failure_statuses,
                         ::testing::ValuesIn(harness::program_names(harness::dos_reader)),
                         [](const auto& info) { return info.param; });

}  // namespace
