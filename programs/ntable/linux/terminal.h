// The controlling terminal, as the screen layer needs it: a thin interface whose one
// implementation for Linux sits beside it (terminal_linux.cpp); nothing else in the
// program includes a system header.
#pragma once

#include <stdint.h>

namespace screen::terminal {

// Opens the controlling terminal on a descriptor above 2, leaving the standard descriptors as
// they are; false when the process has none.
bool open_terminal();

// Installs the handlers: Ctrl-Break (the quit key's SIGQUIT, or SIGINT) only records a notice,
// as does a change of size; a fatal signal (SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGILL, SIGABRT)
// puts the terminal's settings back and then takes its default action. SIGINT stays installed by
// the DOS-style layer's plumbing, for which it is the keyboard interrupt; the plumbing hands its
// notices over (hand_interrupt_events_to): in this program it is Ctrl-Break, whose notice the
// screen layer looks at after each key and each write, and then ends the run by halt_program
// with status 255 (no report). The fatal signals' handlers run on the plumbing's fault stack.
void install_handlers();

// Records the terminal's settings, as open_terminal read them, and sets the mode of the run: keys
// arrive one by one and unechoed, Ctrl-C and Ctrl-Z as keys; output goes to the screen byte for
// byte.
void set_program_mode();

// Puts the recorded settings back (nothing when none were recorded); safe in a signal handler.
void restore_settings();

struct size {
    uint16_t columns;  // 0 where the terminal reports none
    uint16_t rows;
};
size window_size();

// Whether the size changed since the last call.
bool take_size_change();

// Whether Ctrl-Break was noticed since the last call.
bool take_break_notice();

enum class wait_result : uint8_t { byte, no_byte_in_time, break_noticed };

// Waits for the next typed byte; briefly (50 ms) when `briefly`, else for as long as it takes. A
// Ctrl-Break notice ends the wait at once. A terminal that has hung up ends the process as its
// hangup signal does.
wait_result wait_for_byte(bool briefly, uint8_t& byte);

// Discards the typed bytes that have not been read.
void discard_typed_bytes();

// Sends bytes to the screen; a failure is ignored (the screen writer never fails).
void send(const uint8_t* bytes, uint16_t count);

}  // namespace screen::terminal
