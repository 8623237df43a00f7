// Conversion of a number's gathered text: a pure function, apart from the stream that gathers it.
#pragma once

#include <stdint.h>

namespace dos {

// The longest text of a number that a read gathers: the rest of its run of bytes stays unread.
constexpr uint8_t longest_number_text = 32;

struct converted_number {
    bool valid;
    int32_t value;  // 0 when not valid
};

// An optional sign, then decimal digits or "$" and hexadecimal digits, and nothing else. Decimal
// text must lie in -2147483648 to 2147483647; hexadecimal text may use all 32 bits, and its bit
// pattern is taken as signed (negated first after a minus sign).
converted_number convert_number(const uint8_t* text, uint8_t length);

}  // namespace dos
