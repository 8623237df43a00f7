// The decoder of terminal keys: a small state machine that holds the bytes of one unfinished key.
#include "programs/ntable/linux/key_decoder.h"

#include "console/common/control_codes.h"
#include "programs/ntable/cp437.h"

namespace screen {
namespace {

constexpr uint8_t escape = 27;
constexpr uint8_t del = 127;  // what most terminals send for the Backspace key

void add(decoded_keys& out, key_kind kind, uint8_t code = 0) { out.keys[out.count++] = {kind, code}; }

// Each byte of a broken UTF-8 sequence is a character key of its own code.
void give_back_taken_bytes(key_decoder& decoder, decoded_keys& out) {
    for (uint8_t i = 0; i < decoder.taken_count; ++i) add(out, key_kind::character, decoder.taken[i]);
    decoder.taken_count = 0;
}

// The length of the UTF-8 sequence that a byte starts; 0 for a byte that starts none (a
// continuation byte, or a lead byte of an overlong form or of a code point past U+10FFFF).
uint8_t sequence_length(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` may follow what has been taken: a continuation byte, and for the second byte the
// narrower range that excludes overlong forms, surrogates and code points past U+10FFFF.
bool continues(const key_decoder& decoder, uint8_t byte) {
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (decoder.taken_count == 1) {
        switch (decoder.taken[0]) {
            case 0xE0: low = 0xA0; break;
            case 0xED: high = 0x9F; break;
            case 0xF0: low = 0x90; break;
            case 0xF4: high = 0x8F; break;
            default: break;
        }
    }
    return byte >= low && byte <= high;
}

uint32_t code_point_of(const key_decoder& decoder) {
    uint32_t value = decoder.taken[0] & (0x7Fu >> decoder.needed);
    for (uint8_t i = 1; i < decoder.needed; ++i) value = (value << 6) | (decoder.taken[i] & 0x3Fu);
    return value;
}

void decode_between_keys(key_decoder& decoder, uint8_t byte, decoded_keys& out) {
    if (byte == escape) {
        decoder.state = decoder_state::after_escape;
    } else if (byte == common::carriage_return || byte == common::line_feed) {
        add(out, key_kind::enter);
    } else if (byte == common::backspace || byte == del) {
        add(out, key_kind::backspace);
    } else if (sequence_length(byte) != 0) {
        decoder.state = decoder_state::in_utf8;
        decoder.needed = sequence_length(byte);
        decoder.taken[0] = byte;
        decoder.taken_count = 1;
    } else {
        add(out, key_kind::character, byte);
    }
}

}  // namespace

void decode_byte(key_decoder& decoder, uint8_t byte, decoded_keys& out) {
    out.count = 0;
    switch (decoder.state) {
        case decoder_state::between_keys:
            decode_between_keys(decoder, byte, out);
            return;
        case decoder_state::after_escape:
            if (byte == '[' || byte == 'O') {
                decoder.state = decoder_state::in_sequence;
                return;
            }
            add(out, key_kind::no_code);
            decoder.state = decoder_state::between_keys;
            decode_between_keys(decoder, byte, out);
            return;
        case decoder_state::in_sequence:
            if (byte >= 0x20 && byte <= 0x3F) return;  // parameter and intermediate bytes
            add(out, key_kind::no_code);
            decoder.state = decoder_state::between_keys;
            if (byte < 0x40 || byte > 0x7E) decode_between_keys(decoder, byte, out);
            return;
        case decoder_state::in_utf8:
            if (!continues(decoder, byte)) {
                give_back_taken_bytes(decoder, out);
                decoder.state = decoder_state::between_keys;
                decode_between_keys(decoder, byte, out);
                return;
            }
            decoder.taken[decoder.taken_count++] = byte;
            if (decoder.taken_count == decoder.needed) {
                int16_t code = code_of_glyph(code_point_of(decoder));
                add(out, key_kind::character, code < 0 ? '?' : static_cast<uint8_t>(code));
                decoder.taken_count = 0;
                decoder.state = decoder_state::between_keys;
            }
            return;
    }
}

bool key_unfinished(const key_decoder& decoder) { return decoder.state != decoder_state::between_keys; }

void finish_key(key_decoder& decoder, decoded_keys& out) {
    out.count = 0;
    if (decoder.state == decoder_state::in_utf8) {
        give_back_taken_bytes(decoder, out);
    } else if (decoder.state != decoder_state::between_keys) {
        add(out, key_kind::no_code);
    }
    decoder.state = decoder_state::between_keys;
}

}  // namespace screen
