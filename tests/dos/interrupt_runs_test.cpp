// The keyboard interrupt of the DOS-style layer while the main body waits, run for real: on a full
// pipe the program ends at once, and the write is not restarted; a wait in poll on a descriptor
// left non-blocking ends at once too. (A write to a terminal: held_write_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/harness/held_output.h"
#include "tests/harness/run_program.h"

namespace {

using harness::output_kind;
using harness::run_options;

// Whether the program ends within the time, with nothing read from its output meanwhile; it is
// left to be reaped by the harness.
bool ends_within(pid_t pid, std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The pipe is full and stays full: an exit path that wrote the waiting bytes again would wait
// for ever, so they are dropped with the interrupted write. Left non-blocking by the caller, the
// write is refused (EAGAIN) and the program waits in poll instead: the interrupt ends that wait
// the same way.
TEST(dos_interrupt_runs, an_interrupt_while_the_table_waits_on_a_full_pipe_ends_at_once_with_255) {
    for (bool nonblocking : {false, true}) {
        SCOPED_TRACE(nonblocking ? "left non-blocking: waiting in poll" : "waiting in the write");
        run_options options;
        options.stdin_bytes = "301";
        options.output = output_kind::pipe;
        options.output_room = 0;
        options.nonblocking = nonblocking;
        bool ended_at_once = false;
        options.on_started = [&](pid_t pid) {
            harness::signal_in_call(nonblocking ? harness::poll_call() : SYS_write)(pid);
            ended_at_once = ends_within(pid, std::chrono::seconds(5));
        };
        auto result = harness::run(harness::program_path("fill300"), options);
        EXPECT_TRUE(ended_at_once);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
}

// Standard input an open pipe with nothing in it, left non-blocking: the read is refused and the
// program waits in poll, where the interrupt ends it at once, with no report.
TEST(dos_interrupt_runs, an_interrupt_while_waiting_in_poll_for_input_ends_with_255) {
    run_options options;
    options.input = harness::input_kind::open_pipe;
    options.nonblocking = true;
    options.on_started = harness::signal_in_call(harness::poll_call());
    auto result = harness::run(harness::program_path("days32"), options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

}  // namespace
