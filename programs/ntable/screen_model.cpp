// The cursor rules of the window and the changes that each operation makes.
#include "programs/ntable/screen_model.h"

namespace screen {
namespace {

constexpr uint8_t carriage_return = 13;
constexpr uint8_t line_feed = 10;

void add(changes& out, const window& w, change_kind kind, uint8_t code = 0) {
    out.list[out.count++] = {kind, code, w.row, w.column, w.rows, w.columns};
}

void carriage_return_to_left(window& w, changes& out) {
    w.column = 1;
    add(out, w, change_kind::cursor_to_left);
}

// At the last row the line feed scrolls the window, which is the whole screen.
void line_feed_down(window& w, changes& out) {
    if (w.row < w.rows) {
        ++w.row;
        add(out, w, change_kind::cursor_down);
    } else {
        add(out, w, change_kind::scrolled);
    }
}

uint16_t nearest(uint16_t value, uint16_t last) {
    if (value < 1) return 1;
    return value > last ? last : value;
}

}  // namespace

void start_window(window& w, uint16_t columns, uint16_t rows, changes& out) {
    add(out, w, change_kind::attribute_chosen);
    w.row = 1;
    w.column = 1;
    size_window(w, columns, rows, out);
}

void size_window(window& w, uint16_t columns, uint16_t rows, changes& out) {
    w.columns = columns != 0 ? columns : default_columns;
    w.rows = rows != 0 ? rows : default_rows;
    w.row = nearest(w.row, w.rows);
    w.column = nearest(w.column, w.columns);
    add(out, w, change_kind::cursor_placed);
}

void clear_window(window& w, changes& out) {
    add(out, w, change_kind::cleared);
    w.row = 1;
    w.column = 1;
    add(out, w, change_kind::cursor_placed);
}

void write_byte(window& w, uint8_t byte, changes& out) {
    if (byte == carriage_return) {
        carriage_return_to_left(w, out);
    } else if (byte == line_feed) {
        line_feed_down(w, out);
    } else {
        add(out, w, change_kind::cell_written, byte);
        if (w.column < w.columns) {
            ++w.column;
            add(out, w, change_kind::cursor_advanced);
        } else {
            carriage_return_to_left(w, out);
            line_feed_down(w, out);
        }
    }
}

void back_up(window& w, changes& out) {
    if (w.column > 1) {
        --w.column;
    } else if (w.row > 1) {
        --w.row;
        w.column = w.columns;
    }
    add(out, w, change_kind::cursor_placed);
    add(out, w, change_kind::cell_written, ' ');
    add(out, w, change_kind::cursor_placed);  // the blank is written at the cursor, which stays
}

}  // namespace screen
