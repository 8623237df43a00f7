// The 6-byte real's conversion to a double: exponent byte first, then the fraction from its lowest
// byte up, the sign in the top bit of the last byte.
#include <gtest/gtest.h>

#include <cmath>

#include "console/dos/real48.h"

namespace {

TEST(dos_real48, converts_exactly_to_a_double) {
    const struct {
        dos::real48 real;
        double value;
    } table[] = {
        {{{0, 0, 0, 0, 0, 0}}, 0.0},                            // six zero bytes, as X starts
        {{{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, 0.0},             // exponent 0 is 0 whatever follows
        {{{0x81, 0, 0, 0, 0, 0}}, 1.0},
        {{{0x81, 0, 0, 0, 0, 0x80}}, -1.0},
        {{{0x80, 0, 0, 0, 0, 0}}, 0.5},
        {{{0x82, 0, 0, 0, 0, 0x40}}, 3.0},                      // 1.5 x 2
        {{{0x84, 0, 0, 0, 0, 0x20}}, 10.0},                     // 1.25 x 2^3
        {{{0x84, 0, 0, 0, 0, 0xA0}}, -10.0},
        {{{0x81, 1, 0, 0, 0, 0}}, 1.0 + std::ldexp(1.0, -39)},  // the lowest fraction bit
        {{{0x01, 0, 0, 0, 0, 0}}, std::ldexp(1.0, -128)},       // the smallest exponent
        {{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}, std::ldexp(2.0 - std::ldexp(1.0, -39), 126)},
        {{{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}}, 0x1.999999999Ap-4},  // 0.1, rounded to 39 bits
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.real.to_double(), row.value) << row.value;
    }
    static_assert(dos::real48{}.to_double() == 0.0, "a zero global needs no start-up code");
}

}  // namespace
