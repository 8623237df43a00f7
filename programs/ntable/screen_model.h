// The screen's model: the window and the cursor, and the rules by which writing moves the cursor.
// The model owns every move; each operation says what changed, as a short list of changes that a
// drawing then shows on its screen: the ECMA-48 terminal (linux/ecma48_drawing.h) or a screen of
// cells, the BIOS text screen or the Windows console (cell_drawing.h).
//
// A cell is only ever written at the cursor. A character moves the cursor on by one cell in its
// row in the same change, as a terminal's cursor goes by itself; in the last column (and for the
// blank of a back-up) the cell is written alone, and a change that says where the cursor went
// follows it: to the start of the next row, or placed.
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
    attribute_chosen,   // the text attribute is taken into use (at start-up)
    character_written,  // the cell left of (row, column) shows `code`: the cursor went on by one
                        // cell in its row, to (row, column)
    cell_written,       // the cell at the cursor, (row, column), shows `code`; the cursor stays
    cursor_to_left,     // CR: the cursor went to the left column, (row, 1)
    cursor_down,        // LF above the last row: the cursor went one row down, to (row, column)
    scrolled,           // LF at the last row: the window scrolled up by one row, the new bottom row
                        // blank in the text attribute; the cursor stays
    cursor_placed,      // the cursor was put at (row, column)
    cleared,            // every cell of the window blank in the text attribute
};

// (row, column) is the cursor after the change; for `scrolled` and `cleared`, which act on the
// whole window, its bottom-right cell (the window's rows and columns) instead. Six bytes, so that
// the model writes one with a store or two.
struct change {
    change_kind kind;
    uint8_t code;
    uint16_t row;
    uint16_t column;
};

// The changes of one operation below never number more than most_changes. A list gathers the
// changes of several operations (a whole write's, or one key's echo), in order, until the caller
// has them drawn: list_capacity of them, drawn in one call.
constexpr uint8_t most_changes = 4;
constexpr uint8_t list_capacity = 32;

struct changes {
    change list[list_capacity];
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

// Writes bytes at the cursor, one after the other as write_byte does, while `out` has room for
// the changes of one more; returns the number written. Drawing and emptying `out` between calls
// makes each call write at least one.
uint16_t write_bytes(window& w, const uint8_t* bytes, uint16_t count, changes& out);

// Moves the cursor back one cell, to the last column of the row above from the left column, and
// blanks the cell there. At the top-left cell the cursor stays and that cell is blanked.
void back_up(window& w, changes& out);

}  // namespace screen
