// The text screen as the BIOS drawing needs it: three operations on the cells of the active text
// page, each cell a character code and an attribute. Rows and columns are counted from 0, as the
// BIOS counts them. The DOS side implements them with the BIOS video services (the cells in the
// text page at the address the BIOS gives, or interrupt 10h); the tests implement them on a page
// in memory.
#pragma once

#include <stdint.h>

namespace screen::video {

// One cell: the character `code` in `attribute`; the cursor does not move.
void put_cell(uint8_t row, uint8_t column, uint8_t code, uint8_t attribute);

// As interrupt 10h function 06h: the rectangle from (top, left) to (bottom, right), both
// included, scrolls up by `lines` rows, and the rows that come in at its bottom are blank in
// `attribute`; 0 lines blanks the whole rectangle.
void scroll_up(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t lines, uint8_t attribute);

// As interrupt 10h function 02h on the active page.
void set_cursor(uint8_t row, uint8_t column);

}  // namespace screen::video
