// A key as the keyboard line input takes it, whichever keyboard it came from: the terminal's
// bytes (key_decoder.h), the BIOS keyboard (bios_keys.h) or the console's key events
// (console_keys.h).
#pragma once

#include <stdint.h>

namespace screen {

enum class key_kind : uint8_t { character, enter, backspace, no_code };

struct key {
    key_kind kind;
    uint8_t code;  // of a character key
};

}  // namespace screen
