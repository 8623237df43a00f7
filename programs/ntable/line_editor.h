// The editing rules of the keyboard line input: what each key does to the typed line and to the
// screen. The line is the input stream's 128-byte buffer, which holds at most 126 typed
// characters so that CR LF fit after them.
#pragma once

#include <stdint.h>

#include "console/dos/text_stream.h"
#include "programs/ntable/keys.h"
#include "programs/ntable/screen_model.h"

namespace screen {

// The typed characters that fit in the input stream's buffer with the CR LF after them.
constexpr uint8_t line_limit = dos::stream_buffer_size - 2;

struct typed_line {
    uint8_t* text;   // room for line_limit characters and CR LF
    uint16_t length;
};

enum class line_state : uint8_t { open, ended };

// Takes one key:
// - a character key of code 32 to 255 is appended and echoed while the line holds fewer than
//   126 characters, and ignored beyond;
// - Backspace removes the last character and blanks its cell (nothing on an empty line);
// - Enter appends CR LF and echoes a line end: the line has ended;
// - every other key (Ctrl-Z, Ctrl-C, Tab and the other control codes, keys with no character
//   code) is ignored.
// The echo's changes of the screen are appended to `out` (an ignored key makes none).
line_state take_key(typed_line& line, const key& k, window& w, changes& out);

}  // namespace screen
