// The screen layer's system side on Linux: the controlling terminal. Its keys are decoded
// from the bytes it sends; the model's changes become ECMA-48 bytes, gathered and sent in one
// write as each write statement or key ends.
#include "programs/ntable/linux/ecma48_drawing.h"
#include "programs/ntable/linux/key_decoder.h"
#include "programs/ntable/linux/terminal.h"
#include "programs/ntable/screen_system.h"

namespace screen::system {
namespace {

ecma48::terminal_bytes unsent;

key_decoder decoder;
decoded_keys decoded;  // keys decoded and not yet taken
uint8_t next_decoded;

}  // namespace

bool open_screen() { return terminal::open_terminal(); }

void start_watching() {
    terminal::install_handlers();
    terminal::set_program_mode();
}

size screen_size() {
    terminal::size reported = terminal::window_size();
    return {reported.columns, reported.rows};
}

bool take_size_change() { return terminal::take_size_change(); }

bool take_break_notice() { return terminal::take_break_notice(); }

bool wait_for_key(key& taken) {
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

// The keys already decoded are never taken: the run ends after Ctrl-Break.
void discard_typed_keys() { terminal::discard_typed_bytes(); }

// With fewer than a change's worth of room left, what is gathered is sent before the rest is drawn.
void draw(const changes& c) {
    for (uint8_t drawn = ecma48::draw(c, 0, unsent); drawn != c.count; drawn = ecma48::draw(c, drawn, unsent))
        show_drawn();
}

void show_drawn() {
    if (unsent.length == 0) return;
    terminal::send(unsent.bytes, unsent.length);
    unsent.length = 0;
}

void end_screen() { terminal::restore_settings(); }

}  // namespace screen::system
