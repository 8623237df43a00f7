// The control-C event of the Win32-style layer while the count's write waits on a terminal that
// takes nothing more, or took only its first bytes. The program is stopped at its write and given
// what the terminal's write returns when the signal ends its wait, so no moment depends on the
// machine's speed.
//
// Label not-emulated: the write is stopped with ptrace, which under an emulator sees the
// emulator's own system calls, not the program's; the ARM build's tests leave this out.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/held_output.h"
#include "tests/harness/run_program.h"
#include "tests/harness/win32_report.h"

namespace {

// Once the terminal takes output again, the report (its lines written as they are made) and the
// rest of the count after it arrive, each once. A second control-C, while the exit path waits,
// changes nothing.
TEST(win32_interrupt_runs, an_interrupt_during_a_blocked_write_to_a_terminal_loses_nothing) {
    const std::string why = harness::why_writes_cannot_be_held();
    REQUIRE(why.empty(), why);
    const std::string answer = "113\r\n";
    for (int room : {0, 2}) {
        SCOPED_TRACE("the terminal takes " + std::to_string(room) + " bytes");
        auto result = harness::run_interrupted_on_held_terminal(harness::program_path("zembra"), "27",
                                                                room, /*signals=*/2);
        EXPECT_EQ(result.status, 217);
        EXPECT_EQ(win32_report::report_between(result.out, answer.substr(0, room), answer.substr(room)), 217)
            << harness::escaped(result.out);
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
