// The layer's wrapping 32-bit arithmetic: multiply and add keep the low 32 bits, divide truncates
// toward zero and gives the remainder the dividend's sign.
#include <gtest/gtest.h>

#include "console/dos/console.h"
#include "console/dos/wrapping.h"

namespace {

// In each row quotient x divisor + remainder gives the dividend back, modulo 2^32: -7 is -3 x 2 -
// 1. A nonzero remainder follows the dividend's sign whatever the divisor's, as 7 and -7 divided
// by -2 show.
TEST(dos_arithmetic, divide) {
    const struct {
        int32_t dividend, divisor, quotient, remainder;
    } table[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {-6, 2, -3, 0},
        {0, 5, 0, 0},
        {1, INT32_MIN, 0, 1},
        {INT32_MIN, 2, -1073741824, 0},
        {INT32_MIN, INT32_MAX, -1, -1},
        {INT32_MAX, -1, -INT32_MAX, 0},
        {INT32_MIN, -1, INT32_MIN, 0},  // the quotient's low 32 bits
    };
    for (const auto& row : table) {
        auto result = dos::divide(row.dividend, row.divisor);
        EXPECT_EQ(result.quotient, row.quotient) << row.dividend << " div " << row.divisor;
        EXPECT_EQ(result.remainder, row.remainder) << row.dividend << " mod " << row.divisor;
    }
}

// Each pair of operands is used for both operations, so a row may wrap in one and not in the
// other. 46341 is the smallest number whose square passes INT32_MAX: 2147488281 - 2^32 =
// -2147479015, while the sum 92682 fits. 65536 x 65536 is exactly 2^32, which leaves 0.
TEST(dos_arithmetic, multiply_and_add_wrap) {
    const struct {
        int32_t left, right, product, sum;
    } table[] = {
        {3, 5, 15, 8},
        {-3, 5, -15, 2},
        {3, 715827883, -2147483647, 715827886},
        {3, 1431655765, -1, 1431655768},
        {65536, 65536, 0, 131072},
        {46341, 46341, -2147479015, 92682},
        {INT32_MIN, -1, INT32_MIN, INT32_MAX},
        {INT32_MAX, 1, INT32_MAX, INT32_MIN},
        {INT32_MAX, INT32_MAX, 1, -2},
    };
    for (const auto& row : table) {
        EXPECT_EQ(dos::multiply(row.left, row.right), row.product) << row.left << " x " << row.right;
        EXPECT_EQ(dos::add(row.left, row.right), row.sum) << row.left << " + " << row.right;
    }
}

}  // namespace
