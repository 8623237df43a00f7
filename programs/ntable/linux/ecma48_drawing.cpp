// The terminal bytes of each change of the screen model. The bytes go straight to the end of the
// gathered ones through one pointer, and a printable ASCII code is its own glyph: the common
// changes (a character written, CR, LF) cost a few instructions.
#include "programs/ntable/linux/ecma48_drawing.h"

#include "console/common/control_codes.h"
#include "console/common/digits.h"
#include "programs/ntable/cp437.h"

namespace screen::ecma48 {
namespace {

using common::carriage_return;
using common::line_feed;

constexpr uint8_t escape = 27;

template <unsigned length>
uint8_t* put_sequence(uint8_t* at, const char (&text)[length]) {
    *at++ = escape;
    for (unsigned i = 0; i + 1 < length; ++i) *at++ = static_cast<uint8_t>(text[i]);
    return at;
}

// The digits go straight to their place, written backward from the end that their count gives.
uint8_t* put_decimal(uint8_t* at, uint16_t value) {
    if (value < 10) {  // the home position's, as at every clear
        *at = static_cast<uint8_t>('0' + value);
        return at + 1;
    }
    uint8_t* const end = at + (value >= 10000 ? 5 : value >= 1000 ? 4 : value >= 100 ? 3 : 2);
    common::put_decimal(end, uint32_t{value}, false);
    return end;
}

uint8_t* put_cursor_position(uint8_t* at, const change& c) {
    at = put_sequence(at, "[");
    at = put_decimal(at, c.row);
    *at++ = ';';
    at = put_decimal(at, c.column);
    *at++ = 'H';
    return at;
}

bool is_own_glyph(uint8_t code) { return code >= 32 && code < 127; }

bool writes_cell(change_kind kind) {
    return kind == change_kind::character_written || kind == change_kind::cell_written;
}

// Any change but a cell whose glyph is not its own code.
uint8_t* draw_change(uint8_t* at, const change& c) {
    switch (c.kind) {
        case change_kind::attribute_chosen: return put_sequence(at, "[0m");
        case change_kind::character_written:  // the glyph moves the terminal's cursor on
        case change_kind::cell_written: *at++ = c.code; return at;
        case change_kind::cursor_to_left: *at++ = carriage_return; return at;
        case change_kind::cursor_down:
        case change_kind::scrolled: *at++ = line_feed; return at;
        case change_kind::cursor_placed: return put_cursor_position(at, c);
        case change_kind::cleared: return put_sequence(at, "[2J");
    }
    return at;
}

}  // namespace

// The glyph of a code that is not its own is looked up and encoded apart, so that draw itself
// calls nothing; it goes on with draw (in a jump: draw is kept whole for that).
[[gnu::noinline]] static uint8_t draw_glyph_and_on(const changes& c, uint8_t written, terminal_bytes& out) {
    uint8_t* const at = out.bytes + out.length;
    out.length = static_cast<uint16_t>(out.length + encode_utf8(glyph_of(c.list[written].code), at));
    return draw(c, static_cast<uint8_t>(written + 1), out);
}

// The end of the list is taken before the loop: a byte stored through `at` could be the count.
[[gnu::noinline]] uint8_t draw(const changes& c, uint8_t first, terminal_bytes& out) {
    uint8_t* at = out.bytes + out.length;
    const uint8_t* const last_room = out.bytes + sizeof out.bytes - largest_change;
    const change* next = c.list + first;
    for (const change* const end = c.list + c.count; next != end && at <= last_room; ++next) {
        if (writes_cell(next->kind) && !is_own_glyph(next->code)) {
            out.length = static_cast<uint16_t>(at - out.bytes);
            return draw_glyph_and_on(c, static_cast<uint8_t>(next - c.list), out);
        }
        at = draw_change(at, *next);
    }
    out.length = static_cast<uint16_t>(at - out.bytes);
    return static_cast<uint8_t>(next - c.list);
}

}  // namespace screen::ecma48
