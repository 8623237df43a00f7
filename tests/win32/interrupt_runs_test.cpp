// The control-C event of the Win32-style layer run for real, each at a moment made certain: while
// the count still waits in the output buffer, and while the count's write waits on a terminal that
// takes nothing more, or took part of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <string>

#include "tests/harness/held_output.h"
#include "tests/harness/run_program.h"
#include "tests/win32/report.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;
using win32_report::reported_error;

// The report in the middle of out, between the given bytes before and after it; -1 when out
// does not have that form.
int report_between(const std::string& out, const std::string& before, const std::string& after) {
    if (out.size() < before.size() + after.size() || out.compare(0, before.size(), before) != 0 ||
        out.compare(out.size() - after.size(), after.size(), after) != 0)
        return -1;
    return reported_error(out.substr(before.size(), out.size() - before.size() - after.size()));
}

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

// A terminal that takes nothing more, or only the first bytes of the count: once it takes output
// again, the report (its lines written as they are made) and the rest of the count after it
// arrive, each once. A second control-C, while the exit path waits, changes nothing.
TEST(win32_interrupt_runs, an_interrupt_during_a_blocked_write_to_a_terminal_loses_nothing) {
    const std::string answer = "113\r\n";
    for (int room : {0, 2}) {
        SCOPED_TRACE("the terminal takes " + std::to_string(room) + " bytes");
        auto result = harness::run_interrupted_on_held_terminal(harness::program_path("zembra"), "27",
                                                                room, /*signals=*/2);
        EXPECT_EQ(result.status, 217);
        EXPECT_EQ(report_between(result.out, answer.substr(0, room), answer.substr(room)), 217)
            << harness::escaped(result.out);
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
