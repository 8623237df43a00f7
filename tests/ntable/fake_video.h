// A text page in memory behind the video operations of the cell drawing (video.h): 16-bit cells,
// the character code in the low byte and the attribute in the high byte, as on the text page,
// and the cursor as function 02h sets it. An operation outside the page is counted as a fault.
// It needs no C++ run-time library, so that a console program can use it too.
#pragma once

#include <stdint.h>

namespace ntable_tests {

struct fake_page {
    static constexpr int most_columns = 132;
    static constexpr int most_rows = 60;
    int columns;
    int rows;
    uint16_t cells[most_rows * most_columns];  // row by row, `columns` cells each
    int cursor_row;  // from 0, as the BIOS counts
    int cursor_column;
    int faults;

    // Every cell `code` in `attribute`; the cursor at the top-left cell; no faults.
    void fill(int page_columns, int page_rows, uint8_t code, uint8_t attribute);
    uint16_t& at(int row, int column) { return cells[row * columns + column]; }
    uint16_t at(int row, int column) const { return cells[row * columns + column]; }
    // Row `row` (from 0) as the UTF-8 form of its glyphs, trailing blanks left off, in `out` (room
    // for 3 bytes a cell); returns its length.
    int row_text(int row, char* out) const;
};

// The page that the video operations act on.
extern fake_page page;

}  // namespace ntable_tests
