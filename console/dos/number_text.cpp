#include "console/dos/number_text.h"

#include "console/common/digits.h"

namespace dos {
namespace {

// The accumulated value may take one more digit only while it is below 2^28: then value x 16 +
// digit still fits in 32 bits, and so does value x 10 + digit.
constexpr uint32_t room_for_a_digit = uint32_t{1} << 28;

}  // namespace

converted_number convert_number(const uint8_t* text, uint8_t length) {
    constexpr converted_number invalid = {false, 0};
    uint32_t at = 0;
    bool negative = false;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const bool hexadecimal = at < length && text[at] == '$';
    if (hexadecimal) ++at;
    if (at == length) return invalid;  // a lone sign or "$": no digits

    const uint32_t base = hexadecimal ? 16 : 10;
    uint32_t value = 0;
    for (; at < length; ++at) {
        uint32_t digit = common::digit_value(text[at]);
        if (digit >= base || value >= room_for_a_digit) return invalid;
        value = value * base + digit;
    }

    // Negation and the reading as two's complement, modulo 2^32.
    const uint32_t bits = negative ? 0u - value : value;
    const int32_t result = static_cast<int32_t>(bits);
    // A decimal number must keep its sign: that bounds it to the signed 32-bit range.
    if (!hexadecimal && value != 0 && (result < 0) != negative) return invalid;
    return {true, result};
}

}  // namespace dos
