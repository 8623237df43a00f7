// The cursor rules of the window and the terminal bytes of each change.
#include "programs/ntable/screen_model.h"

#include "console/common/digits.h"
#include "programs/ntable/cp437.h"

namespace screen {
namespace {

constexpr uint8_t escape = 27;
constexpr uint8_t carriage_return = 13;
constexpr uint8_t line_feed = 10;

void put(terminal_bytes& out, uint8_t byte) { out.bytes[out.length++] = byte; }

void put_decimal(terminal_bytes& out, uint16_t value) {
    uint8_t digits[5];
    const uint8_t* end = digits + sizeof digits;
    for (const uint8_t* digit = common::put_decimal(digits + sizeof digits, uint32_t{value}, false);
         digit != end; ++digit)
        put(out, *digit);
}

// A control sequence: ESC, then its text.
void put_sequence(terminal_bytes& out, const char* text) {
    put(out, escape);
    while (*text != 0) put(out, static_cast<uint8_t>(*text++));
}

void put_cursor_position(const window& w, terminal_bytes& out) {
    put_sequence(out, "[");
    put_decimal(out, w.row);
    put(out, ';');
    put_decimal(out, w.column);
    put(out, 'H');
}

void carriage_return_to_left(window& w, terminal_bytes& out) {
    w.column = 1;
    put(out, carriage_return);
}

// At the last row the line feed scrolls the screen, which is the window, and the terminal
// blanks the new bottom row in the current colours: the text attribute.
void line_feed_down(window& w, terminal_bytes& out) {
    if (w.row < w.rows) ++w.row;
    put(out, line_feed);
}

uint16_t nearest(uint16_t value, uint16_t last) {
    if (value < 1) return 1;
    return value > last ? last : value;
}

}  // namespace

void start_window(window& w, uint16_t columns, uint16_t rows, terminal_bytes& out) {
    put_sequence(out, "[0m");  // the terminal's default colours
    w.row = 1;
    w.column = 1;
    size_window(w, columns, rows, out);
}

void size_window(window& w, uint16_t columns, uint16_t rows, terminal_bytes& out) {
    w.columns = columns != 0 ? columns : default_columns;
    w.rows = rows != 0 ? rows : default_rows;
    w.row = nearest(w.row, w.rows);
    w.column = nearest(w.column, w.columns);
    put_cursor_position(w, out);
}

void clear_window(window& w, terminal_bytes& out) {
    put_sequence(out, "[2J");  // erase the whole display
    w.row = 1;
    w.column = 1;
    put_cursor_position(w, out);
}

void write_byte(window& w, uint8_t byte, terminal_bytes& out) {
    if (byte == carriage_return) {
        carriage_return_to_left(w, out);
    } else if (byte == line_feed) {
        line_feed_down(w, out);
    } else {
        out.length = static_cast<uint16_t>(out.length + encode_utf8(glyph_of(byte), out.bytes + out.length));
        if (w.column < w.columns) {
            ++w.column;
        } else {
            carriage_return_to_left(w, out);
            line_feed_down(w, out);
        }
    }
}

void back_up(window& w, terminal_bytes& out) {
    if (w.column > 1) {
        --w.column;
    } else if (w.row > 1) {
        --w.row;
        w.column = w.columns;
    }
    // The blank in the last column leaves a terminal in its pending wrap state, which the cursor
    // position after it ends.
    put_cursor_position(w, out);
    put(out, ' ');
    put_cursor_position(w, out);
}

}  // namespace screen
