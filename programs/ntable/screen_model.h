// The screen's model: the window and the cursor, and the rules by which writing moves the cursor.
// The model owns every move; each operation says what changed, as a short list of changes that a
// drawing then shows on its screen: the ECMA-48 terminal (ecma48_drawing.h) or the BIOS text
// screen (bios_drawing.h).
//
// A cell is only ever written at the cursor, and every written cell is followed by a change that
// says where the cursor went: on one cell (as a terminal's cursor goes by itself), to the start of
// the next row, or placed.
#pragma once

#include <stdint.h>

namespace screen {

// The window is the whole screen. Rows and columns are counted from 1.
struct window {
    uint16_t columns;
    uint16_t rows;
    uint16_t row;  // the cursor
    uint16_t column;
};

enum class change_kind : uint8_t {
    attribute_chosen,  // the text attribute is taken into use (at start-up)
    cell_written,      // the cell at the cursor, (row, column), shows `code`
    cursor_advanced,   // the cursor went on by one cell in its row, to (row, column)
    cursor_to_left,    // CR: the cursor went to the left column, (row, 1)
    cursor_down,       // LF above the last row: the cursor went one row down, to (row, column)
    scrolled,          // LF at the last row: the window scrolled up by one row, the new bottom row
                       // blank in the text attribute; the cursor stays at (row, column)
    cursor_placed,     // the cursor was put at (row, column)
    cleared,           // every cell of the window blank in the text attribute
};

// (row, column) is the cursor after the change; `rows` and `columns` the window's size, the
// rectangle that `scrolled` and `cleared` act on.
struct change {
    change_kind kind;
    uint8_t code;
    uint16_t row;
    uint16_t column;
    uint16_t rows;
    uint16_t columns;
};

// The changes of one operation below (never more than most_changes), or of one key taken by the
// line editor, appended in order until the caller has them drawn.
constexpr uint8_t most_changes = 4;

struct changes {
    change list[most_changes];
    uint8_t count;
};

constexpr uint16_t default_columns = 80;
constexpr uint16_t default_rows = 25;

// Starts the model with the cursor at the top-left cell, where the screen's is placed too, and
// takes the text attribute into use.
void start_window(window& w, uint16_t columns, uint16_t rows, changes& out);

// Takes the screen's size (0 where it reports none: 80 columns, 25 rows), keeps the cursor in the
// window by moving it to the nearest cell, and places the screen's cursor there.
void size_window(window& w, uint16_t columns, uint16_t rows, changes& out);

// Blanks every cell and moves the cursor to the top-left cell.
void clear_window(window& w, changes& out);

// Writes one byte at the cursor: CR and LF move the cursor, any other byte fills one cell.
void write_byte(window& w, uint8_t byte, changes& out);

// Moves the cursor back one cell, to the last column of the row above from the left column, and
// blanks the cell there. At the top-left cell the cursor stays and that cell is blanked.
void back_up(window& w, changes& out);

}  // namespace screen
