// The drawing of the screen model on an ECMA-48 terminal (the Linux side's screen), as bytes:
//
//   ESC [ 0 m       select graphic rendition: the terminal's default colours, the text attribute
//                   (a terminal cannot report the colours under its cursor)
//   ESC [ r ; c H   cursor position (row r, column c, counted from 1)
//   ESC [ 2 J       erase in display: the whole screen
//   CR, LF          to the left column; one row down, scrolling the screen up at the last row and
//                   blanking the new bottom row in the current colours
//   a glyph         one cell: a byte's code page 437 glyph in UTF-8, never a raw control byte;
//                   the terminal's cursor goes on by itself
//
// A character in the last column is followed by CR LF at once (the model's wrap), so the terminal
// is never left in its "pending wrap" state and its cursor stands where the model's does.
#pragma once

#include <stdint.h>

#include "programs/ntable/screen_model.h"

namespace screen::ecma48 {

// The bytes that bring the terminal in step with the model, gathered until they are sent. One
// change appends never more than largest_change of them: a cursor position at row and column
// 65535.
struct terminal_bytes {
    uint8_t bytes[512];
    uint16_t length;
};

constexpr uint16_t largest_change = 14;

// Appends the bytes of the changes from c.list[first] on to `out`, each while a change's worth of
// room is left; returns the index of the first change not drawn (c.count when all are), from
// which the caller draws on after it has sent the gathered bytes.
uint8_t draw(const changes& c, uint8_t first, terminal_bytes& out);

}  // namespace screen::ecma48
