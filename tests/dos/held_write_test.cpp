// The keyboard interrupt of the DOS-style layer while the main body's write waits on a terminal
// that takes nothing more, or took part of the bytes: the waiting output still arrives whole and
// once. The program is stopped at its write and given what the terminal's write returns when the
// signal ends its wait, so no moment depends on the machine's speed.
//
// Label not-emulated: the write is stopped with ptrace, which under an emulator sees the
// emulator's own system calls, not the program's; the ARM build's tests leave this out.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/held_output.h"
#include "tests/harness/run_program.h"

namespace {

// A second interrupt, while the exit path waits to hand the rest on, changes nothing.
TEST(dos_interrupt_runs, an_interrupt_during_a_blocked_write_to_a_terminal_hands_the_count_on_once) {
    const std::string why = harness::why_writes_cannot_be_held();
    REQUIRE(why.empty(), why);
    for (int room : {0, 2}) {
        SCOPED_TRACE("the terminal takes " + std::to_string(room) + " bytes");
        auto result = harness::run_interrupted_on_held_terminal(harness::program_path("days32"), "27",
                                                                room, /*signals=*/2);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(harness::escaped(result.out), "113");  // no report
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
