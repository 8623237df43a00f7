// The conversion of a number's text, called directly: the edges of the 2^28 test, the sign rule
// and the hexadecimal bit pattern, which the end-to-end syntax table reaches only in part.
#include <gtest/gtest.h>

#include <string>

#include "console/dos/number_text.h"

namespace {

struct conversion {
    std::string text;
    bool valid;
    int32_t value;
};

const conversion table[] = {
    {"268435455", true, 268435455},
    {"2684354559", false, 0},      // fits in 32 bits unsigned, but not as a positive number
    {"2684354560", false, 0},      // 268435456 before the last digit: the 2^28 test
    {"-2684354559", false, 0},     // negated it is positive: the sign rule
    {"4294967295", false, 0},
    {"-4294967295", false, 0},     // negated modulo 2^32 it would be 1
    {"2147483647", true, INT32_MAX},
    {"2147483648", false, 0},
    {"-2147483648", true, INT32_MIN},
    {"-2147483649", false, 0},
    {"0000000002147483647", true, INT32_MAX},
    {"-0000000002147483648", true, INT32_MIN},
    {"-0", true, 0},
    {"+0", true, 0},
    {"$FFFFFFFF", true, -1},
    {"$0FFFFFFFF", true, -1},      // a leading zero keeps the value below 2^28
    {"$00000000FFFFFFFF", true, -1},
    {"$100000000", false, 0},
    {"$7FFFFFFF", true, INT32_MAX},
    {"+$7FFFFFFF", true, INT32_MAX},
    {"-$7FFFFFFF", true, -INT32_MAX},
    {"-$80000000", true, INT32_MIN},
    {"-$FFFFFFFF", true, 1},
    {"$0", true, 0},
    {"-$0", true, 0},
    {"$abcdef", true, 0xABCDEF},
    {"$ABCDEF", true, 0xABCDEF},
    {"$G", false, 0},
    {"$1g", false, 0},
    {"1F", false, 0},
    {"0x1F", false, 0},
    {"$$1", false, 0},
    {"$+1", false, 0},
    {"\xB2", false, 0},            // bytes above 127 are no digits
    {"", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"+$", false, 0},
    {"-$", false, 0},
    {"+-5", false, 0},
    {"--5", false, 0},
    {"5-", false, 0},
};

TEST(dos_number_text, each_text_converts_as_the_table_says) {
    for (const auto& row : table) {
        auto converted = dos::convert_number(reinterpret_cast<const uint8_t*>(row.text.data()),
                                             static_cast<uint8_t>(row.text.size()));
        EXPECT_EQ(converted.valid, row.valid) << row.text;
        EXPECT_EQ(converted.value, row.value) << row.text;
    }
}

}  // namespace
