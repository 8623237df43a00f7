// The screen layer's operations: the screen writer, the keyboard line input, the Ctrl-Break
// watch and start-up. The terminal's bytes are gathered while a write or a key is handled and
// sent at its end, so each statement's text and each key's echo are on the screen at once.
#include "programs/ntable/screen_layer.h"

#include "console/common/return_address.h"
#include "console/dos/console.h"
#include "programs/ntable/key_decoder.h"
#include "programs/ntable/line_editor.h"
#include "programs/ntable/screen_model.h"
#include "programs/ntable/terminal.h"

namespace screen {
namespace {

constexpr uint16_t device_not_ready = 152;
constexpr uint16_t ctrl_break_status = 255;
constexpr uint8_t break_echo[] = {'^', 'C', 13, 10};

window screen_window;
terminal_bytes unsent;

key_decoder decoder;
decoded_keys decoded;  // keys decoded and not yet taken
uint8_t next_decoded;

void send_unsent() {
    terminal::send(unsent.bytes, unsent.length);
    unsent.length = 0;
}

void make_room() {
    if (sizeof unsent.bytes - unsent.length < largest_change) send_unsent();
}

// A change of size is taken in at the next write or key.
void follow_size_change() {
    if (!terminal::take_size_change()) return;
    terminal::size reported = terminal::window_size();
    make_room();
    size_window(screen_window, reported.columns, reported.rows, unsent);
}

// Ctrl-Break: the typed keys are discarded (those already decoded are never taken), "^C" and a
// line end written at the cursor, and the run ends with status 255 and no report.
void look_at_break() {
    if (!terminal::take_break_notice()) return;
    terminal::discard_typed_bytes();
    follow_size_change();
    for (uint8_t byte : break_echo) {
        make_room();
        write_byte(screen_window, byte, unsent);
    }
    send_unsent();
    dos::halt_program(ctrl_break_status);
}

// The next key; false when a Ctrl-Break notice ended the wait first.
bool next_key(key& taken) {
    while (next_decoded == decoded.count) {
        uint8_t byte = 0;
        switch (terminal::wait_for_byte(key_unfinished(decoder), byte)) {
            case terminal::wait_result::byte: decode_byte(decoder, byte, decoded); break;
            case terminal::wait_result::no_byte_in_time: finish_key(decoder, decoded); break;
            case terminal::wait_result::break_noticed: return false;
        }
        next_decoded = 0;
    }
    taken = decoded.keys[next_decoded++];
    return true;
}

// The transfer of standard input: one edited line, with CR LF, becomes the buffer's content.
uint16_t read_keyboard_line(dos::text_stream& stream) {
    typed_line line = {stream.buffer, 0};
    line_state state = line_state::open;
    if (unsent.length != 0) send_unsent();  // the start-up bytes, when nothing was written before
    while (state == line_state::open) {
        key taken;
        bool got = next_key(taken);
        follow_size_change();
        look_at_break();
        if (!got) continue;
        make_room();
        state = take_key(line, taken, screen_window, unsent);
        send_unsent();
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
    for (uint16_t i = 0; i < stream.position; ++i) {
        make_room();
        write_byte(screen_window, stream.buffer[i], unsent);
    }
    stream.position = 0;
    send_unsent();
    look_at_break();
    return 0;
}

uint16_t do_nothing(dos::text_stream&) { return 0; }

// The close of standard output, on every way through the exit path.
uint16_t close_screen(dos::text_stream&) {
    terminal::restore_settings();
    return 0;
}

}  // namespace

void start_screen() {
    if (!terminal::open_terminal()) {
        dos::run_error(device_not_ready, common::return_address());
    }
    terminal::install_handlers();
    terminal::set_program_mode();
    terminal::size reported = terminal::window_size();
    // Its bytes (the default colours, the cursor home) go with the next ones sent, in the same
    // write: the program's screen clear follows at once.
    start_window(screen_window, reported.columns, reported.rows, unsent);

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
    make_room();
    clear_window(screen_window, unsent);
    send_unsent();
}

}  // namespace screen
