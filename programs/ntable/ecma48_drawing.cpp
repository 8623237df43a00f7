// The terminal bytes of each change of the screen model. The bytes go straight to the end of the
// gathered ones through one pointer, and a printable ASCII code is its own glyph: the common
// changes (a character written, the cursor moved on by it) cost a few instructions.
#include "programs/ntable/ecma48_drawing.h"

#include "console/common/digits.h"
#include "programs/ntable/cp437.h"

namespace screen::ecma48 {
namespace {

constexpr uint8_t escape = 27;
constexpr uint8_t carriage_return = 13;
constexpr uint8_t line_feed = 10;

template <unsigned length>
uint8_t* put_sequence(uint8_t* at, const char (&text)[length]) {
    *at++ = escape;
    for (unsigned i = 0; i + 1 < length; ++i) *at++ = static_cast<uint8_t>(text[i]);
    return at;
}

uint8_t* put_decimal(uint8_t* at, uint16_t value) {
    uint8_t digits[5];
    const uint8_t* end = digits + sizeof digits;
    for (const uint8_t* digit = common::put_decimal(digits + sizeof digits, uint32_t{value}, false);
         digit != end; ++digit)
        *at++ = *digit;
    return at;
}

uint8_t* put_cursor_position(uint8_t* at, const change& c) {
    at = put_sequence(at, "[");
    at = put_decimal(at, c.row);
    *at++ = ';';
    at = put_decimal(at, c.column);
    *at++ = 'H';
    return at;
}

uint8_t* put_glyph(uint8_t* at, uint8_t code) {
    if (code >= 32 && code < 127) {
        *at++ = code;
        return at;
    }
    return at + encode_utf8(glyph_of(code), at);
}

uint8_t* draw_change(uint8_t* at, const change& c) {
    switch (c.kind) {
        case change_kind::attribute_chosen: return put_sequence(at, "[0m");
        case change_kind::cell_written: return put_glyph(at, c.code);
        case change_kind::cursor_advanced: return at;  // the glyph moved the terminal's cursor on
        case change_kind::cursor_to_left: *at++ = carriage_return; return at;
        case change_kind::cursor_down:
        case change_kind::scrolled: *at++ = line_feed; return at;
        case change_kind::cursor_placed: return put_cursor_position(at, c);
        case change_kind::cleared: return put_sequence(at, "[2J");
    }
    return at;
}

}  // namespace

void draw(const changes& c, terminal_bytes& out) {
    uint8_t* at = out.bytes + out.length;
    for (uint8_t i = 0; i < c.count; ++i) at = draw_change(at, c.list[i]);
    out.length = static_cast<uint16_t>(at - out.bytes);
}

}  // namespace screen::ecma48
