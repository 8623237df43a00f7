// A screen of cells as the cell drawing needs it: three operations on the cells of the window,
// each cell a character code and an attribute. Rows and columns are counted from 0 at the
// window's top-left cell, as the BIOS counts them. The DOS side implements them with the BIOS
// video services (the cells in the text page at the address the BIOS gives, or interrupt 10h),
// the Windows side with the console's cell calls (each code shown as its code page 437 glyph);
// the tests implement them on a page in memory.
#pragma once

#include <stdint.h>

namespace screen::video {

// One cell: the character `code` in `attribute`; the cursor does not move.
void put_cell(uint16_t row, uint16_t column, uint8_t code, uint8_t attribute);

// As interrupt 10h function 06h: the rectangle from (top, left) to (bottom, right), both
// included, scrolls up by `lines` rows, and the rows that come in at its bottom are blank in
// `attribute`; 0 lines blanks the whole rectangle.
void scroll_up(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t lines, uint8_t attribute);

// As interrupt 10h function 02h on the active page.
void set_cursor(uint16_t row, uint16_t column);

}  // namespace screen::video
