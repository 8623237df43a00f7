// The properties that a layer's read_number must keep on any input, checked by the layers' fuzz
// targets. A fuzz input is one byte of chunk plan, then the bytes of standard input.
#pragma once

#include <stdint.h>

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "fuzz/chunked_source.h"

namespace fuzz {

template <typename Value>
struct read_outcome {
    Value value;
    uint16_t io_result;
    std::string rest;  // every byte that the read left unread
    bool operator==(const read_outcome&) const = default;
};

// The text of a value in the two forms that both layers read: decimal, and "$" with the bit
// pattern in hexadecimal (so "$FF...F" is -1).
template <typename Value>
std::string decimal_text(Value value) {
    return std::to_string(value);
}

template <typename Value>
std::string dollar_text(Value value) {
    auto pattern = static_cast<std::make_unsigned_t<Value>>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[pattern & 15]);
        pattern >>= 4;
    } while (pattern != 0);
    return "$" + digits;
}

// A value that the fuzzer makes: the first bytes of its input, little-endian.
template <typename Value>
Value value_from_bytes(std::string_view bytes) {
    std::make_unsigned_t<Value> pattern = 0;
    for (size_t i = 0; i < sizeof(Value) && i < bytes.size(); ++i)
        pattern |= static_cast<decltype(pattern)>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    return static_cast<Value>(pattern);
}

// The value comes back from both of its texts, and the blank after the text stays unread.
template <typename Value, typename Read>
void check_round_trip(Value value, chunk_plan plan, Read read) {
    for (const std::string& text : {decimal_text(value), dollar_text(value)}) {
        read_outcome<Value> back = read(text + " ", plan, 0);
        FUZZ_CHECK(back.io_result == 0);
        FUZZ_CHECK(back.value == value);
        FUZZ_CHECK(back.rest == " ");
    }
}

// A text that both layers read alike (an optional sign, then decimal digits or "$" and
// hexadecimal digits) reads as the number it names, and is an error exactly when that number does
// not fit: decimal beyond the signed range, hexadecimal beyond the width's bits. Judged on the
// digits as text, not by arithmetic like the layers'.
template <typename Value>
void check_plain_number(std::string_view taken, const read_outcome<Value>& got) {
    size_t first = 0;
    while (first < taken.size() && static_cast<uint8_t>(taken[first]) <= 32) ++first;
    std::string_view digits = taken.substr(first);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    const bool hexadecimal = digits.starts_with('$');
    if (hexadecimal) digits.remove_prefix(1);
    const char* alphabet = hexadecimal ? "0123456789ABCDEFabcdef" : "0123456789";
    if (digits.empty() || digits.find_first_not_of(alphabet) != std::string_view::npos) return;
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);

    if (hexadecimal) {
        if (digits.size() > 2 * sizeof(Value)) {
            FUZZ_CHECK(got.io_result == 106);
            return;
        }
        std::make_unsigned_t<Value> pattern = 0;
        for (char c : digits) {
            const unsigned digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            pattern = static_cast<decltype(pattern)>(pattern * 16 + digit);
        }
        if (negative) pattern = static_cast<decltype(pattern)>(0 - pattern);
        FUZZ_CHECK(got.io_result == 0 && got.value == static_cast<Value>(pattern));
        return;
    }
    const std::string limit = negative ? decimal_text(std::numeric_limits<Value>::min()).substr(1)
                                       : decimal_text(std::numeric_limits<Value>::max());
    const bool fits =
        digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
    if (!fits) {
        FUZZ_CHECK(got.io_result == 106);
        return;
    }
    const std::string named = (negative && digits != "0" ? "-" : "") + std::string(digits);
    FUZZ_CHECK(got.io_result == 0 && decimal_text(got.value) == named);
}

// The number's text is the run of bytes above 32 after the blanks, cut at longest_text bytes: a
// text that stops before a byte above 32 has the full length.
inline void check_text_length(std::string_view taken, std::string_view rest,
                              size_t longest_text) {
    size_t first = 0;
    while (first < taken.size() && static_cast<uint8_t>(taken[first]) <= 32) ++first;
    const size_t length = taken.size() - first;
    FUZZ_CHECK(length <= longest_text);
    if (!rest.empty() && static_cast<uint8_t>(rest[0]) > 32) FUZZ_CHECK(length == longest_text);
}

// read(bytes, plan, pending) runs the layer's read_number on a fresh input stream fed with bytes
// by the plan, with io_result set to pending beforehand.
template <typename Value, typename Read>
void check_number_reading(std::string_view data, size_t longest_text, Read read) {
    if (data.empty()) return;
    const chunk_plan plan{static_cast<uint8_t>(data[0])};
    const std::string_view input = data.substr(1);

    read_outcome<Value> got = read(input, plan, 0);
    // The memory source never fails, so the only error is an invalid number, and it reads as 0.
    FUZZ_CHECK(got.io_result == 0 || got.io_result == 106);
    FUZZ_CHECK(got.io_result == 0 || got.value == 0);
    FUZZ_CHECK(input.ends_with(got.rest));
    const std::string_view taken = input.substr(0, input.size() - got.rest.size());
    check_text_length(taken, got.rest, longest_text);
    check_plain_number(taken, got);
    // Where the input is cut between reads changes nothing.
    FUZZ_CHECK(got == read(input, one_byte_chunks, 0));
    FUZZ_CHECK(got == read(input, whole_buffers, 0));

    // A pending result: nothing is read, and the result stays.
    read_outcome<Value> held = read(input, plan, 101);
    FUZZ_CHECK(held.value == 0 && held.io_result == 101 && held.rest == input);

    if (got.io_result == 0) check_round_trip(got.value, plan, read);
    check_round_trip(value_from_bytes<Value>(input), plan, read);
}

}  // namespace fuzz
