// A text page in memory behind the video operations of the BIOS drawing (video.h): 16-bit cells,
// the character code in the low byte and the attribute in the high byte, as on the text page,
// and the cursor as function 02h sets it. A scroll or write outside the page is recorded as a
// fault.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace ntable_tests {

struct fake_page {
    int columns = 0;
    int rows = 0;
    std::vector<uint16_t> cells;
    int cursor_row = 0;  // from 0, as the BIOS counts
    int cursor_column = 0;
    std::vector<std::string> faults;

    // Every cell `code` in `attribute`; the cursor at the top-left cell.
    void fill(int page_columns, int page_rows, uint8_t code, uint8_t attribute);
    uint16_t& at(int row, int column) { return cells[static_cast<size_t>(row * columns + column)]; }
    // Row `row` (from 1) as UTF-8 glyphs, trailing blanks trimmed.
    std::string row_text(int row) const;
};

// The page that the video operations act on.
extern fake_page page;

}  // namespace ntable_tests
