/*
 * Plays the screen in memory: the video operations defined here act on one global page, so code
 * that draws through them leaves its result where a test can read it. The page has to be filled
 * first, which gives it its size and clears the faults; before that each operation counts as a
 * fault. Faults add up until the next fill.
 */
#include "tests/ntable/fake_video.h"

#include "programs/ntable/cp437.h"
#include "programs/ntable/video.h"

namespace ntable_tests {

fake_page page;

void fake_page::fill(int page_columns, int page_rows, uint8_t code, uint8_t attribute) {
    columns = page_columns;
    rows = page_rows;
    for (int i = 0; i < columns * rows; ++i) cells[i] = static_cast<uint16_t>(code | attribute << 8);
    cursor_row = 0;
    cursor_column = 0;
    faults = 0;
}

int fake_page::row_text(int row, char* out) const {
    int length = 0;
    int kept = 0;  // up to the last glyph that is not a blank
    for (int column = 0; column < columns; ++column) {
        auto code = static_cast<uint8_t>(at(row, column));
        length += screen::encode_utf8(screen::glyph_of(code), reinterpret_cast<uint8_t*>(out + length));
        if (screen::glyph_of(code) != ' ') kept = length;
    }
    return kept;
}

}  // namespace ntable_tests

namespace screen::video {

using ntable_tests::page;

void put_cell(uint16_t row, uint16_t column, uint8_t code, uint8_t attribute) {
    if (row >= page.rows || column >= page.columns) {
        ++page.faults;
        return;
    }
    page.at(row, column) = static_cast<uint16_t>(code | attribute << 8);
}

void scroll_up(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t lines, uint8_t attribute) {
    if (bottom >= page.rows || right >= page.columns || top > bottom || left > right) {
        ++page.faults;
        return;
    }
    const int height = bottom - top + 1;
    // Lines of 0, or of the full height or more, blank the whole area. With height 5 and 2 lines,
    // 3 rows move and 2 go blank.
    const int moved = lines == 0 || lines >= height ? 0 : height - lines;
    // From the top down, so each row is copied before it is overwritten.
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            page.at(row, column) = row - top < moved ? page.at(row + lines, column)
                                                     : static_cast<uint16_t>(' ' | attribute << 8);
        }
    }
}

void set_cursor(uint16_t row, uint16_t column) {
    if (row >= page.rows || column >= page.columns) ++page.faults;
    page.cursor_row = row;
    page.cursor_column = column;
}

}  // namespace screen::video
