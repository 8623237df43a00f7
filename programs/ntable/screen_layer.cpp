// The screen layer's operations: the screen writer, the keyboard line input, the Ctrl-Break
// watch and start-up, on any system: the model and the line editor here say what changes, and
// the system side (screen_system.h) draws it and hands out the keys. What is drawn while a write
// or a key is handled is shown at its end, so each statement's text and each key's echo are on
// the screen at once.
#include "programs/ntable/screen_layer.h"

#include "console/common/control_codes.h"
#include "console/common/return_address.h"
#include "console/dos/console.h"
#include "programs/ntable/line_editor.h"
#include "programs/ntable/screen_model.h"
#include "programs/ntable/screen_system.h"

namespace screen {
namespace {

constexpr uint8_t break_echo[] = {'^', 'C', common::carriage_return, common::line_feed};

window screen_window;
changes made;  // by the model, not drawn yet

void draw_made() {
    system::draw(made);
    made.count = 0;
}

// The model fills the list of changes as far as it has room, the system side draws them, until
// every byte is written.
void write_at_cursor(const uint8_t* bytes, uint16_t count) {
    while (count != 0) {
        const uint16_t written = write_bytes(screen_window, bytes, count, made);
        draw_made();
        bytes += written;
        count = static_cast<uint16_t>(count - written);
    }
}

// A change of size is taken in at the next write or key.
void follow_size_change() {
    if (!system::take_size_change()) return;
    system::size reported = system::screen_size();
    size_window(screen_window, reported.columns, reported.rows, made);
    draw_made();
}

// Ctrl-Break: the typed keys are discarded, "^C" and a line end written at the cursor, and the
// run ends with status 255 and no report.
void look_at_break() {
    if (!system::take_break_notice()) return;
    system::discard_typed_keys();
    follow_size_change();
    write_at_cursor(break_echo, sizeof break_echo);
    system::show_drawn();
    dos::halt_program(dos::run_time_error::interrupt_status);
}

// The transfer of standard input: one edited line, with CR LF, becomes the buffer's content.
uint16_t read_keyboard_line(dos::text_stream& stream) {
    typed_line line = {stream.buffer, 0};
    line_state state = line_state::open;
    if (made.count != 0) draw_made();  // the start-up's changes, when nothing was written before
    system::show_drawn();
    while (state == line_state::open) {
        key taken;
        bool got = system::wait_for_key(taken);
        follow_size_change();
        look_at_break();
        if (!got) continue;
        state = take_key(line, taken, screen_window, made);
        draw_made();
        system::show_drawn();
    }
    stream.position = 0;
    stream.end = line.length;
    return 0;
}

// The transfer and flush of standard output: every waiting byte at the cursor. With nothing
// waiting (the exit path hands on the buffer whatever it holds) there is no write.
uint16_t write_to_screen(dos::text_stream& stream) {
    if (stream.position == 0) return 0;
    follow_size_change();
    write_at_cursor(stream.buffer, stream.position);
    stream.position = 0;
    system::show_drawn();
    look_at_break();
    return 0;
}

uint16_t do_nothing(dos::text_stream&) { return 0; }

// The close of standard output, on every way through the exit path.
uint16_t close_screen(dos::text_stream&) {
    system::end_screen();
    return 0;
}

}  // namespace

void start_screen() {
    if (!system::open_screen()) {
        dos::run_error(dos::run_time_error::device_not_ready, common::return_address());
    }
    system::start_watching();
    system::size reported = system::screen_size();
    // Its changes (the text attribute, the cursor home) are drawn and shown with the next: the
    // program's screen clear follows at once.
    start_window(screen_window, reported.columns, reported.rows, made);

    dos::input.position = 0;
    dos::input.end = 0;
    dos::input.transfer = read_keyboard_line;
    dos::input.flush = do_nothing;
    dos::input.close = do_nothing;
    dos::output.position = 0;
    dos::output.transfer = write_to_screen;
    dos::output.flush = write_to_screen;
    dos::output.close = close_screen;
}

void clear_screen() {
    follow_size_change();
    clear_window(screen_window, made);
    draw_made();
    system::show_drawn();
}

}  // namespace screen
