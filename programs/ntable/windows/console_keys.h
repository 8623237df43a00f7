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

}  // namespace screen
