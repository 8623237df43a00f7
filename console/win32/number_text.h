// Conversion of a number's gathered text: a pure function, apart from the stream that gathers it.
#pragma once

#include <stdint.h>

namespace win32 {

// The longest text of a number that a read gathers: the rest of its run of bytes stays unread.
constexpr uint32_t longest_number_text = 255;

struct converted_number {
    bool valid;
    int64_t value;  // 0 when not valid
};

// An optional sign, an optional radix prefix ($, x, X or 0x for 16, % for 2, & for 8) and digits.
// Decimal text must fit in a signed 64-bit number; prefixed text may use all 64 bits, and its bit
// pattern is taken as signed.
converted_number convert_number(const uint8_t* text, uint32_t length);

}  // namespace win32
