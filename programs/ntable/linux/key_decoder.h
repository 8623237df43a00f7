// Keys from the bytes that a terminal sends for them (the Linux side's keyboard):
//
//   CR (13) or LF (10)              Enter
//   8 or 127                        Backspace
//   ESC [ ... final, ESC O ... final a key with no character code (arrows, function keys): the
//                                   parameter bytes 0x20-0x3F and the final byte 0x40-0x7E are
//                                   taken with it; any other byte cuts the sequence short
//   ESC and any other byte          ESC is a key with no character code; the byte is a key of
//                                   its own
//   a valid UTF-8 sequence          one character key: its code page 437 code, else "?"
//   any other byte                  a character key of that code (control codes included;
//                                   a byte of 128 or more that starts no valid sequence too)
//
// A key whose bytes stop coming for a moment (the caller waits 50 ms) is finished by
// finish_key as it stands: a lone ESC or a cut-short sequence is a key with no character code,
// and each byte of an unfinished UTF-8 sequence is a character key of its code.
#pragma once

#include <stdint.h>

#include "programs/ntable/keys.h"

namespace screen {

// The keys that one byte finishes: a byte that breaks an unfinished UTF-8 sequence of up to
// three bytes finishes those and maybe itself.
struct decoded_keys {
    key keys[4];
    uint8_t count;
};

enum class decoder_state : uint8_t { between_keys, after_escape, in_sequence, in_utf8 };

struct key_decoder {
    decoder_state state;
    uint8_t taken[4];  // the bytes of a UTF-8 sequence taken so far
    uint8_t taken_count;
    uint8_t needed;  // the sequence's length
};

void decode_byte(key_decoder& decoder, uint8_t byte, decoded_keys& out);

// Whether bytes of an unfinished key are waiting for the rest.
bool key_unfinished(const key_decoder& decoder);

// Finishes an unfinished key as it stands, after the rest did not come.
void finish_key(key_decoder& decoder, decoded_keys& out);

}  // namespace screen
