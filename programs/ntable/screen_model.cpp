// The cursor rules of the window and the changes that each operation makes.
#include "programs/ntable/screen_model.h"

#include "console/common/control_codes.h"

namespace screen {
namespace {

using common::carriage_return;
using common::line_feed;

// A change written at `next`; returns the place of the one after it. The hot path (write_bytes)
// appends through this pointer to a copy of the window, which a store into the list therefore
// cannot alias: both stay in registers.
change* add(change* next, change_kind kind, uint16_t row, uint16_t column, uint8_t code = 0) {
    *next = {kind, code, row, column};
    return next + 1;
}

void add(changes& out, change_kind kind, uint16_t row, uint16_t column, uint8_t code = 0) {
    out.count = static_cast<uint8_t>(add(out.list + out.count, kind, row, column, code) - out.list);
}

change* carriage_return_to_left(window& w, change* next) {
    w.column = 1;
    return add(next, change_kind::cursor_to_left, w.row, w.column);
}

// At the last row the line feed scrolls the window, which is the whole screen.
change* line_feed_down(window& w, change* next) {
    if (w.row < w.rows) {
        ++w.row;
        return add(next, change_kind::cursor_down, w.row, w.column);
    }
    return add(next, change_kind::scrolled, w.rows, w.columns);
}

change* put_byte(window& w, uint8_t byte, change* next) {
    if (byte == carriage_return) return carriage_return_to_left(w, next);
    if (byte == line_feed) return line_feed_down(w, next);
    if (w.column < w.columns) {
        ++w.column;
        return add(next, change_kind::character_written, w.row, w.column, byte);
    }
    next = add(next, change_kind::cell_written, w.row, w.column, byte);
    return line_feed_down(w, carriage_return_to_left(w, next));
}

uint16_t nearest(uint16_t value, uint16_t last) {
    if (value < 1) return 1;
    return value > last ? last : value;
}

}  // namespace

void start_window(window& w, uint16_t columns, uint16_t rows, changes& out) {
    w.row = 1;
    w.column = 1;
    add(out, change_kind::attribute_chosen, w.row, w.column);
    size_window(w, columns, rows, out);
}

void size_window(window& w, uint16_t columns, uint16_t rows, changes& out) {
    w.columns = columns != 0 ? columns : default_columns;
    w.rows = rows != 0 ? rows : default_rows;
    w.row = nearest(w.row, w.rows);
    w.column = nearest(w.column, w.columns);
    add(out, change_kind::cursor_placed, w.row, w.column);
}

void clear_window(window& w, changes& out) {
    add(out, change_kind::cleared, w.rows, w.columns);
    w.row = 1;
    w.column = 1;
    add(out, change_kind::cursor_placed, w.row, w.column);
}

void write_byte(window& w, uint8_t byte, changes& out) {
    out.count = static_cast<uint8_t>(put_byte(w, byte, out.list + out.count) - out.list);
}

uint16_t write_bytes(window& w, const uint8_t* bytes, uint16_t count, changes& out) {
    window at = w;
    change* next = out.list + out.count;
    const change* const last_room = out.list + list_capacity - most_changes;
    const uint8_t* byte = bytes;
    for (const uint8_t* const end = bytes + count; byte != end && next <= last_room; ++byte)
        next = put_byte(at, *byte, next);
    w.row = at.row;  // the size stays
    w.column = at.column;
    out.count = static_cast<uint8_t>(next - out.list);
    return static_cast<uint16_t>(byte - bytes);
}

void back_up(window& w, changes& out) {
    if (w.column > 1) {
        --w.column;
    } else if (w.row > 1) {
        --w.row;
        w.column = w.columns;
    }
    add(out, change_kind::cursor_placed, w.row, w.column);
    add(out, change_kind::cell_written, w.row, w.column, ' ');
    add(out, change_kind::cursor_placed, w.row, w.column);  // a drawing's cursor may go on past the blank
}

}  // namespace screen
