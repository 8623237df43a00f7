// The terminal bytes of each change of the screen model.
#include "programs/ntable/ecma48_drawing.h"

#include "console/common/digits.h"
#include "programs/ntable/cp437.h"

namespace screen::ecma48 {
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

void put_cursor_position(const change& c, terminal_bytes& out) {
    put_sequence(out, "[");
    put_decimal(out, c.row);
    put(out, ';');
    put_decimal(out, c.column);
    put(out, 'H');
}

void put_glyph(uint8_t code, terminal_bytes& out) {
    out.length = static_cast<uint16_t>(out.length + encode_utf8(glyph_of(code), out.bytes + out.length));
}

void draw_change(const change& c, terminal_bytes& out) {
    switch (c.kind) {
        case change_kind::attribute_chosen: put_sequence(out, "[0m"); return;
        case change_kind::cell_written: put_glyph(c.code, out); return;
        case change_kind::cursor_advanced: return;  // the glyph moved the terminal's cursor on
        case change_kind::cursor_to_left: put(out, carriage_return); return;
        case change_kind::cursor_down:
        case change_kind::scrolled: put(out, line_feed); return;
        case change_kind::cursor_placed: put_cursor_position(c, out); return;
        case change_kind::cleared: put_sequence(out, "[2J"); return;
    }
}

}  // namespace

void draw(const changes& c, terminal_bytes& out) {
    for (uint8_t i = 0; i < c.count; ++i) draw_change(c.list[i], out);
}

}  // namespace screen::ecma48
