// The control-C event of the Win32-style layer run for real, each at a moment made certain: while
// the count still waits in the output buffer, and while a read waits in poll. (While the count's
// write waits on a terminal: held_write_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <string>

#include "tests/harness/run_program.h"
#include "tests/harness/win32_report.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;
using win32_report::report_between;
using win32_report::reported_error;

// On a file or pipe the exit path hands the waiting count on first and the report after it.
TEST(win32_interrupt_runs, an_interrupt_while_the_count_waits_hands_it_on_before_the_report) {
    for (auto output : {output_kind::pipe, output_kind::file}) {
        SCOPED_TRACE(output == output_kind::pipe ? "a pipe" : "a file");
        run_options options;
        options.input = input_kind::open_pipe;
        options.output = output;
        options.on_started = harness::signal_in_call(SYS_read);
        auto result = harness::run(harness::fixture_path("win32_write_then_read"), options);
        EXPECT_EQ(result.status, 217);
        EXPECT_EQ(report_between(result.out, "113\r\n", ""), 217) << harness::escaped(result.out);
        EXPECT_EQ(result.err, "");
    }
}

// Standard input an open pipe with nothing in it and standard output a pipe, both left
// non-blocking: the read is refused and the program waits in poll, where the interrupt ends it at
// once with run-time error 217 and its report.
TEST(win32_interrupt_runs, an_interrupt_while_waiting_in_poll_for_input_is_error_217) {
    run_options options;
    options.input = input_kind::open_pipe;
    options.nonblocking = true;
    options.on_started = harness::signal_in_call(harness::poll_call());
    auto result = harness::run(harness::program_path("zembra"), options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 217);
    EXPECT_EQ(reported_error(result.out), 217) << harness::escaped(result.out);
    EXPECT_EQ(result.err, "");
}

}  // namespace
