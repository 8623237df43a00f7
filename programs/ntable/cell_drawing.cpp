// The video operations of each change of the screen model.
#include "programs/ntable/cell_drawing.h"

#include "programs/ntable/video.h"

namespace screen::cells {
namespace {

// The model counts from 1, the video operations from 0.
uint16_t from_zero(uint16_t counted_from_one) { return static_cast<uint16_t>(counted_from_one - 1); }

// `scrolled` and `cleared` name the window's bottom-right cell.
void blank_window(const change& c, uint8_t lines, uint8_t attribute) {
    video::scroll_up(0, 0, from_zero(c.row), from_zero(c.column), lines, attribute);
}

void draw_change(const change& c, uint8_t attribute) {
    switch (c.kind) {
        case change_kind::attribute_chosen: return;  // found by the system side before the start
        case change_kind::cell_written:
            video::put_cell(from_zero(c.row), from_zero(c.column), c.code, attribute);
            return;
        case change_kind::character_written:  // in the cell before the cursor, which then moves
            video::put_cell(from_zero(c.row), from_zero(static_cast<uint16_t>(c.column - 1)), c.code, attribute);
            [[fallthrough]];
        case change_kind::cursor_to_left:
        case change_kind::cursor_down:
        case change_kind::cursor_placed: video::set_cursor(from_zero(c.row), from_zero(c.column)); return;
        case change_kind::scrolled: blank_window(c, 1, attribute); return;
        case change_kind::cleared: blank_window(c, 0, attribute); return;
    }
}

}  // namespace

void draw(const changes& c, uint8_t attribute) {
    for (uint8_t i = 0; i < c.count; ++i) draw_change(c.list[i], attribute);
}

}  // namespace screen::cells
