// Output that takes nothing more, or only a few bytes more, when a program starts: a pipe whose
// reader is open but not reading, and a pseudo-terminal whose reader has stopped, so that a
// program's write waits (or is taken in part) until the reader goes on.
#pragma once

#include <stddef.h>

#include <string>

#include "tests/harness/run_program.h"

namespace harness {

// Fills a pipe through its write end until it takes nothing more; the end is left as it was
// (blocking). Returns the bytes put in.
size_t fill_pipe(int write_end);

// Fills the output buffer of the pseudo-terminal whose slave is slave_name (its output
// processing off) until a write to it takes only room bytes more; nothing is read from the
// master after that. Returns the bytes put in that the master still holds, all of them '.'.
//
// A terminal's buffer is kept in chunks: once it is full, reading one byte from the master frees
// a whole chunk a moment later. So a probe terminal, filled and given one byte, measures the
// chunk; the real one is filled until it holds what the probe held, given one byte, and then the
// chunk less room is put in.
size_t fill_terminal(int master, const char* slave_name, int room);

// A run whose standard input is the given bytes and whose output is a terminal that takes only
// room bytes more: SIGINT comes each time the program waits in a write, signals times over, and
// then the terminal takes output again.
run_result run_interrupted_on_held_terminal(const std::string& program, const std::string& input,
                                            int room, int signals);

}  // namespace harness
