// The screen layer's system side on DOS: the BIOS text screen (interrupt 10h, the text page in
// video memory), the BIOS keyboard (interrupt 16h) and the Ctrl-Break key (interrupt 1Bh). The
// model's changes are drawn at once, cell by cell, so there is nothing to show at the end of a
// write or a key.
#include <stdint.h>

#include "console/dos/system/dos_vectors.h"
#include "programs/ntable/cell_drawing.h"
#include "programs/ntable/dos/bios_keys.h"
#include "programs/ntable/screen_system.h"
#include "programs/ntable/video.h"

// Set by the handler of interrupt 1Bh (screen_bios_entry.S), which does nothing else.
extern "C" volatile uint8_t ntable_break_pressed;
volatile uint8_t ntable_break_pressed;
extern "C" void ntable_break_entry();

namespace {

constexpr uint8_t blinking = 0x80;  // the attribute bit that makes a character blink

// The BIOS data area: the last row's number (EGA and later; 0 where the display keeps none) and
// the offset of the active page in video memory.
constexpr uint16_t bios_data_segment = 0x0040;
constexpr uint16_t last_row_number = 0x0084;
constexpr uint16_t active_page_start = 0x004E;

constexpr uint8_t monochrome_text_mode = 7;
constexpr uint8_t last_colour_text_mode = 3;  // modes 0 to 3 are text: 40 or 80 columns
constexpr uint16_t monochrome_memory = 0xB000;
constexpr uint16_t colour_memory = 0xB800;

struct video_registers {
    uint16_t ax, bx, cx, dx;
};

// One call of interrupt 10h. Some BIOSes lose BP in their scroll function: it is kept here.
video_registers video_service(video_registers r) {
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "memory", "esi", "edi");
    return r;
}

uint8_t high(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
uint8_t low(uint16_t word) { return static_cast<uint8_t>(word); }
uint16_t word(uint8_t high_byte, uint8_t low_byte) { return static_cast<uint16_t>(high_byte << 8 | low_byte); }

uint8_t far_byte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value) : "r"(segment), "r"(uint32_t{offset}) : "memory");
    return value;
}

uint16_t far_word(uint16_t segment, uint16_t offset) {
    return word(far_byte(segment, static_cast<uint16_t>(offset + 1)), far_byte(segment, offset));
}

// The text screen as function 0Fh reports it, read at the start.
struct text_screen {
    uint8_t columns;
    uint8_t page;
    uint16_t memory;  // the segment of video memory
    uint16_t page_start;
};
text_screen display;
uint8_t text_attribute;

// Function 00h waits for a key (AL the character code, AH the scan code); Ctrl-Break ends the wait
// too, as the BIOS queues the key 0000h after it.
uint16_t take_key() {
    uint16_t ax = 0x0000;
    asm volatile("int $0x16" : "+a"(ax) : : "memory");
    return ax;
}

// Function 01h: whether a key waits in the buffer (the zero flag clear), which it leaves there.
bool key_waiting() {
    uint16_t ax = 0x0100;
    bool waiting;
    asm volatile("int $0x16" : "+a"(ax), "=@ccnz"(waiting) : : "memory");
    return waiting;
}

bool text_mode(uint8_t mode) { return mode <= last_colour_text_mode || mode == monochrome_text_mode; }

}  // namespace

// The BIOS's rows and columns are below 256: each fits the byte of its register.
namespace screen::video {

void put_cell(uint16_t row, uint16_t column, uint8_t code, uint8_t attribute) {
    const uint16_t at = static_cast<uint16_t>(display.page_start + (row * display.columns + column) * 2);
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%k2)"
                 :
                 : "r"(display.memory), "r"(word(attribute, code)), "r"(uint32_t{at})
                 : "memory");
}

void scroll_up(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t lines, uint8_t attribute) {
    video_service({word(0x06, lines), word(attribute, 0), word(top, left), word(bottom, right)});
}

void set_cursor(uint16_t row, uint16_t column) { video_service({0x0200, word(display.page, 0), 0, word(row, column)}); }

}  // namespace screen::video

namespace screen::system {

// A screen in a graphics mode is put in the 80-column colour text mode (mode 3).
bool open_screen() {
    video_registers state = video_service({0x0F00, 0, 0, 0});
    if (!text_mode(low(state.ax) & 0x7F)) {
        video_service({0x0003, 0, 0, 0});
        state = video_service({0x0F00, 0, 0, 0});
    }
    display.columns = high(state.ax);
    display.page = high(state.bx);
    display.memory = (low(state.ax) & 0x7F) == monochrome_text_mode ? monochrome_memory : colour_memory;
    display.page_start = far_word(bios_data_segment, active_page_start);
    return true;
}

// Function 08h: the attribute of the cell under the cursor.
void start_watching() {
    dos::system::hand_interrupt_events_to(ntable_break_entry);
    const video_registers under_cursor = video_service({0x0800, word(display.page, 0), 0, 0});
    text_attribute = high(under_cursor.ax) & ~blinking;
}

size screen_size() {
    const uint8_t last_row = far_byte(bios_data_segment, last_row_number);
    return {display.columns, static_cast<uint16_t>(last_row == 0 ? 0 : last_row + 1)};
}

bool take_size_change() { return false; }

bool take_break_notice() { return __atomic_exchange_n(&ntable_break_pressed, 0, __ATOMIC_RELAXED) != 0; }

bool wait_for_key(key& taken) {
    if (ntable_break_pressed != 0) return false;
    taken = bios_key(take_key());
    return true;
}

void discard_typed_keys() {
    while (key_waiting()) take_key();
}

void draw(const changes& c) { cells::draw(c, text_attribute); }

void show_drawn() {}

void end_screen() {}

}  // namespace screen::system
