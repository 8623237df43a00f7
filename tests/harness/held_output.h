// Output that takes nothing more, or only a few bytes more: a pipe whose reader is open but not
// reading, so that a program's write waits; and a terminal's write that takes part of its bytes,
// or none, and waits until a signal comes, made certain by stopping the program at the write.
#pragma once

#include <stddef.h>

#include <string>

#include "tests/harness/run_program.h"

namespace harness {

// Fills a pipe through its write end until it takes nothing more; the end is left as it was
// (blocking). Returns the bytes put in.
size_t fill_pipe(int write_end);

// Whether held_terminal_writes can stop a program at its system calls here: the program runs
// natively (under an emulator the calls are the emulator's) on a processor whose registers it
// knows. When not, why not; "" when it can.
std::string why_writes_cannot_be_held();

// A run whose standard input is the given bytes and whose output is a real terminal. Each of the
// program's first `signals` writes to standard output is stopped at its start: the first is let
// through with only `room` of its bytes (none: it is not made at all) and the rest of them left
// out, a later one not made; each then returns what a terminal's write that waited returns when
// a signal ends the wait (the count taken, or EINTR when none was), and SIGINT is delivered on
// its return, as the kernel delivers the signal that ended the wait. Then the program runs on
// untraced, and the terminal takes its output.
run_result run_interrupted_on_held_terminal(const std::string& program, const std::string& input,
                                            int room, int signals);

}  // namespace harness
