/*
 * Converts the text in one pass with an index that only moves forward: blanks, sign, radix prefix,
 * then digits. The magnitude is built unsigned and negated last, so the lowest 64-bit value needs
 * no special case.
 */
#include "console/win32/number_text.h"

#include "console/common/digits.h"

namespace win32 {

converted_number convert_number(const uint8_t* text, uint32_t length) {
    constexpr converted_number invalid = {false, 0};
    uint32_t at = 0;
    while (at < length && (text[at] == ' ' || text[at] == '\t')) ++at;

    bool negative = false;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }

    uint32_t base = 10;
    if (at < length) {
        uint8_t c = text[at];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++at;
        } else if (c == '%') {
            base = 2;
            ++at;
        } else if (c == '&') {
            base = 8;
            ++at;
        } else if (c == '0' && at + 1 < length && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
            base = 16;
            at += 2;
        }
    }

    // Leading zeros, keeping the last character whatever it is.
    while (at + 1 < length && text[at] == '0') ++at;
    // Empty text, or a sign or prefix with nothing after it, such as "-" or "$", ends here.
    if (at >= length) return invalid;

    const uint64_t limit = base != 10 ? UINT64_MAX
                           : negative ? uint64_t{1} << 63
                                      : (uint64_t{1} << 63) - 1;
    uint64_t accumulated = 0;
    for (; at < length; ++at) {
        uint32_t digit = common::digit_value(text[at]);
        // Checked before multiplying, so the product cannot wrap; digit < base also keeps limit -
        // digit from wrapping.
        if (digit >= base || accumulated > UINT64_MAX / base) return invalid;
        uint64_t shifted = accumulated * base;
        if (shifted > limit - digit) return invalid;
        accumulated = shifted + digit;
    }
    // "-$1" becomes 2^64 - 1, returned as -1; a magnitude of 2^63 stays unchanged and returns as
    // the minimum.
    if (negative) accumulated = 0 - accumulated;  // modulo 2^64
    return {true, static_cast<int64_t>(accumulated)};
}

}  // namespace win32
