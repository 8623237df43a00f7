// The screen's model: the window and the cursor, and the rules by which writing moves the cursor.
// Each change of the model comes with the bytes that make the terminal show the same, so that the
// model, not the terminal, owns every move:
//
//   ESC [ 0 m       select graphic rendition: the terminal's default colours, the text attribute
//   ESC [ r ; c H   cursor position (row r, column c, counted from 1)
//   ESC [ 2 J       erase in display: the whole screen
//   CR, LF          to the left column; one row down, scrolling the screen up at the last row
//   a glyph         one cell: a byte's code page 437 glyph in UTF-8, never a raw control byte
//
// A character in the last column is followed by CR LF at once, so the terminal is never left in
// its "pending wrap" state and its cursor stands where the model's does.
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

// The bytes that bring the terminal in step with the model, gathered until they are sent. Each
// change below appends its bytes, never more than largest_change of them.
struct terminal_bytes {
    uint8_t bytes[512];
    uint16_t length;
};

constexpr uint16_t largest_change = 32;

constexpr uint16_t default_columns = 80;
constexpr uint16_t default_rows = 25;

// Starts the model with the cursor at the top-left cell, where the terminal's is placed too, and
// sets the text attribute: the terminal's default colours, whatever colours were left on.
void start_window(window& w, uint16_t columns, uint16_t rows, terminal_bytes& out);

// Takes the terminal's size (0 where it reports none: 80 columns, 25 rows), keeps the cursor in
// the window by moving it to the nearest cell, and places the terminal's cursor there.
void size_window(window& w, uint16_t columns, uint16_t rows, terminal_bytes& out);

// Blanks every cell and moves the cursor to the top-left cell.
void clear_window(window& w, terminal_bytes& out);

// Writes one byte at the cursor: CR and LF move the cursor, any other byte fills one cell.
void write_byte(window& w, uint8_t byte, terminal_bytes& out);

// Moves the cursor back one cell, to the last column of the row above from the left column, and
// blanks the cell there. At the top-left cell the cursor stays and that cell is blanked.
void back_up(window& w, terminal_bytes& out);

}  // namespace screen
