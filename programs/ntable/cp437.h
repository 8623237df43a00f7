// Code page 437, the character set of the text screen: each code 0 to 255 has one glyph, which
// the terminal is sent as UTF-8 and the Windows console as its cell's character, and a key that
// arrives as a glyph (the terminal's UTF-8, the console's character) is given back its code.
#pragma once

#include <stdint.h>

namespace screen {

// The Unicode code point of the glyph that shows `code` in one cell; 0 and 255 show as blanks.
uint16_t glyph_of(uint8_t code);

// The code whose glyph is `code_point`, or -1 when no code shows it.
int16_t code_of_glyph(uint32_t code_point);

// Writes the UTF-8 form of a code point below 65536 to `out` (room for 3 bytes); returns its
// length.
uint8_t encode_utf8(uint16_t code_point, uint8_t* out);

}  // namespace screen
