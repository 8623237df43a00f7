// The 6-byte real: an exponent byte, then a 39-bit fraction with the sign bit above it. Byte 0 is
// the exponent, bytes 1 to 5 hold the fraction from its lowest byte up, and bit 7 of byte 5 is the
// sign. The value is (-1)^sign x (1 + fraction / 2^39) x 2^(exponent - 129); an exponent of 0 is
// the value 0, whatever the other bytes hold. Six zero bytes, as a global starts, are 0.
#pragma once

#include <stdint.h>

namespace dos {

struct real48 {
    uint8_t bytes[6];

    // Exact: every 6-byte real is a double. The fraction takes the top 39 of the double's 52
    // fraction bits, and the exponent range 2^-128 to 2^126 lies well inside a double's.
    constexpr double to_double() const {
        if (bytes[0] == 0) return 0.0;
        uint64_t fraction = 0;
        for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
        const uint64_t sign = fraction >> 39;
        fraction &= (uint64_t{1} << 39) - 1;
        const uint64_t exponent = uint64_t{bytes[0]} - 129 + 1023;
        return __builtin_bit_cast(double, (sign << 63) | (exponent << 52) | (fraction << (52 - 39)));
    }
};

}  // namespace dos
