// Digits as both console layers read and write them: the value of a digit character, and the
// decimal and hexadecimal text of a number.
#pragma once

#include <stdint.h>

namespace common {

// 0 to 15 for a digit of any base up to 16 (either case); 16 for anything else.
constexpr uint32_t digit_value(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 16;
}

// The decimal text of a magnitude, with a minus sign before it when negative, written backward
// so that it ends just before end; returns where it starts. The magnitude keeps its own width, so
// a 32-bit number costs no 64-bit division.
template <typename Unsigned>
constexpr uint8_t* put_decimal(uint8_t* end, Unsigned magnitude, bool negative) {
    do {
        *--end = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude = static_cast<Unsigned>(magnitude / 10);
    } while (magnitude != 0);
    if (negative) *--end = '-';
    return end;
}

// The low count hexadecimal digits of value, upper case, most significant first, leading zeros
// kept.
constexpr void put_hex(uint8_t* at, uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        at[i] = static_cast<uint8_t>("0123456789ABCDEF"[value & 15]);
        value >>= 4;
    }
}

}  // namespace common
