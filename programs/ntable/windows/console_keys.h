// Keys from the Windows console: its key events as ReadConsoleInputW reads them, the key going
// down or up, its virtual key code and its character (a UTF-16 unit, 0 for none).
//
//   down, character 13                  Enter
//   down, character 8                   Backspace
//   down, character 0                   a key with no character code (arrows, function keys,
//                                       Shift alone, the keypad's digits while Alt is held)
//   down, character below 128           a character key of that code, control codes included
//   down, any other character           the code page 437 code whose glyph it is, "?" where none
//                                       is (a character beyond 16 bits arrives in two halves,
//                                       of which the first is passed over)
//   up, of Alt, with a character        the character composed with Alt and the numeric keypad,
//                                       as for a key going down
//   any other going up                  no key
#pragma once

#include <stdint.h>

#include "programs/ntable/keys.h"

namespace screen {

struct console_key_event {
    bool down;
    uint16_t virtual_key;
    uint16_t character;
};

// Whether the event is a key; if so, which, in `taken`.
bool console_key(const console_key_event& event, key& taken);

// One event of the console's input, as one read takes it.
struct console_event {
    bool is_key;  // a key event; the other kinds (the mouse, the focus, the buffer's size) are none
    console_key_event key;
    uint16_t repeat_count;  // the key stands for this many keys (a held key's repeats)
};

// What the wait for a key reads from: the console's calls, one slot each.
struct console_input {
    // Whether Ctrl-Break has been noted (the control handler's flag, still set).
    bool (*break_noted)();
    // Waits until the console holds an event or Ctrl-Break ends the wait: false for Ctrl-Break.
    bool (*wait_for_event)();
    // Reads at most one event: false when the read brought none.
    bool (*read_event)(console_event& event);
};

// The repeats of the last key taken that are still to be handed out.
struct held_repeats {
    key repeated;
    uint16_t left;
};

// Waits for the next key; false when Ctrl-Break ended the wait first. A noted Ctrl-Break ends it
// before any event is read, so the keys behind it stay for the discard. A read that brings no
// event changes nothing: the wait begins again.
bool next_console_key(const console_input& input, held_repeats& repeats, key& taken);

}  // namespace screen
