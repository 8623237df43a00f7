/*
 * Turns console events into keys: console_key judges one event without keeping state, and
 * next_console_key loops until an event yields a key, spreading a repeated one over later calls
 * through the caller's held_repeats.
 */
#include "programs/ntable/windows/console_keys.h"

#include "programs/ntable/cp437.h"

namespace screen {
namespace {

constexpr uint16_t alt_key = 0x12;  // VK_MENU

// The two halves (surrogates) of a character beyond 16 bits: the first from D800h, the second
// from DC00h.
constexpr uint16_t first_half = 0xD800;
constexpr uint16_t second_half = 0xDC00;

}  // namespace

bool console_key(const console_key_event& event, key& taken) {
    const uint16_t c = event.character;
    if (!event.down && !(event.virtual_key == alt_key && c != 0)) return false;
    // Dropping only the first half makes a pair one key: D83Dh stops here, DE00h goes on to the
    // glyph lookup.
    if (c >= first_half && c < second_half) return false;
    if (c == 0) {
        taken = {key_kind::no_code, 0};
    } else if (c == 13) {
        taken = {key_kind::enter, 0};
    } else if (c == 8) {
        taken = {key_kind::backspace, 0};
    } else if (c < 128) {
        taken = {key_kind::character, static_cast<uint8_t>(c)};
    } else {
        const int16_t code = code_of_glyph(c);
        taken = {key_kind::character, static_cast<uint8_t>(code < 0 ? '?' : code)};
    }
    return true;
}

bool next_console_key(const console_input& input, held_repeats& repeats, key& taken) {
    for (;;) {
        if (repeats.left != 0) {
            --repeats.left;
            taken = repeats.repeated;
            return true;
        }
        if (input.break_noted() || !input.wait_for_event()) return false;
        console_event event;
        // The order matters: read_event fills in the key only for key events, so is_key is tested
        // before console_key looks at it.
        if (!input.read_event(event) || !event.is_key || !console_key(event.key, taken)) continue;
        repeats.repeated = taken;
        // This call hands out the first key itself, so a count of 3 leaves 2; testing for more
        // than 1 keeps a count of 0 from wrapping to 65535.
        repeats.left = event.key.down && event.repeat_count > 1 ? static_cast<uint16_t>(event.repeat_count - 1) : 0;
        return true;
    }
}

}  // namespace screen
