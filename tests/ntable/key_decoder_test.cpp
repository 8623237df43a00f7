// The key decoder, one row per way a terminal sends a key: the bytes arrive in pieces, and
// between two pieces the rest of an unfinished key does not come in time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/ntable/linux/key_decoder.h"

namespace {

using screen::key_kind;

// Keys as text, for readable failures: "c65" a character key of code 65, "enter", "bs", "none".
std::string decode(const std::vector<std::string>& pieces) {
    // One decoder serves all the pieces, so what a piece leaves behind could still affect the next
    // one.
    screen::key_decoder decoder = {};
    std::string keys;
    // Called after each decoder call, not once a piece: `out` is reused, so each call must leave
    // only its own keys there. Otherwise "7\r" would read "c55 c55 enter".
    auto add = [&](const screen::decoded_keys& out) {
        for (uint8_t i = 0; i < out.count; ++i) {
            const screen::key& k = out.keys[i];
            // The space goes before a key, so the text has none at its end and stays empty when no
            // key came.
            if (!keys.empty()) keys += ' ';
            switch (k.kind) {
                case key_kind::character: keys += "c" + std::to_string(k.code); break;
                case key_kind::enter: keys += "enter"; break;
                case key_kind::backspace: keys += "bs"; break;
                case key_kind::no_code: keys += "none"; break;
            }
        }
    };
    for (const auto& piece : pieces) {
        screen::decoded_keys out = {};
        for (char byte : piece) {
            screen::decode_byte(decoder, static_cast<uint8_t>(byte), out);
            add(out);
        }
        // The end of a piece stands for the time running out. With "\x1b" and then "[A", the ESC
        // is finished here as "none", and "[A" then gives c91 c65; in one piece the same bytes are
        // a single "none".
        if (screen::key_unfinished(decoder)) {
            screen::finish_key(decoder, out);
            add(out);
        }
        EXPECT_FALSE(screen::key_unfinished(decoder));
    }
    return keys;
}

// How the bytes are split into pieces is part of the case, since only a split or the end brings
// the time-out.
struct decoder_case {
    const char* name;
    std::vector<std::string> pieces;
    const char* keys;
};

TEST(ntable_key_decoder, keys_from_terminal_bytes) {
    // Bytes that fail to form a character come out one by one: E2 82 followed by x gives 226, 130
    // and 120. A well-formed character outside the code page gives one c63, a question mark. In
    // new rows, a hex escape takes in every hex digit after it, so such a text must be split into
    // two literals.
    const decoder_case table[] = {
        {"a digit and CR", {"7\r"}, "c55 enter"},
        {"LF is Enter too", {"\n"}, "enter"},
        {"Backspace as 8 and as 127", {"\x08\x7f"}, "bs bs"},
        {"an arrow", {"\x1b[A"}, "none"},
        {"an arrow in application mode", {"\x1bOD"}, "none"},
        {"a function key", {"\x1bOP"}, "none"},
        {"a key with parameters", {"\x1b[1;5C"}, "none"},
        {"a key with a tilde", {"\x1b[15~7"}, "none c55"},
        {"two sequences", {"\x1b[A\x1b[B"}, "none none"},
        {"a lone ESC", {"\x1b"}, "none"},
        {"ESC that the rest did not follow in time", {"\x1b", "[A"}, "none c91 c65"},
        {"ESC and another key", {"\x1bx"}, "none c120"},
        {"ESC and a sequence", {"\x1b\x1b[A"}, "none none"},
        {"a sequence cut short by CR", {"\x1b[1\r"}, "none enter"},
        {"an unfinished sequence", {"\x1b[1;"}, "none"},
        {"control codes are keys of their codes", {"\x03\x1a\t\x01"}, "c3 c26 c9 c1"},
        {"UTF-8 with a code page 437 code", {"\xc3\xa9"}, "c130"},
        {"UTF-8 of a control code's picture", {"\xe2\x98\xba"}, "c1"},
        {"UTF-8 of code 127's picture is a character", {"\xe2\x8c\x82"}, "c127"},
        {"UTF-8 of the last code", {"\xc2\xa0"}, "c255"},
        {"UTF-8 with no code page 437 code", {"\xe2\x82\xac"}, "c63"},
        {"four-byte UTF-8", {"\xf0\x9f\x98\x80"}, "c63"},
        {"a byte of 128 or more in no sequence", {"\xe9 "}, "c233 c32"},
        {"a lone continuation byte", {"\x80"}, "c128"},
        {"an overlong form", {"\xc0\xaf"}, "c192 c175"},
        {"an overlong three-byte form", {"\xe0\x80\x80"}, "c224 c128 c128"},
        {"a surrogate", {"\xed\xa0\x80"}, "c237 c160 c128"},
        {"past U+10FFFF", {"\xf4\x90\x80\x80"}, "c244 c144 c128 c128"},
        {"a byte that starts nothing", {"\xf5"}, "c245"},
        {"UTF-8 broken by a letter", {"\xe2\x82x"}, "c226 c130 c120"},
        {"UTF-8 broken by a sequence", {"\xe2\x82\x1b[A"}, "c226 c130 none"},
        {"UTF-8 broken by a new sequence", {"\xe2\xc3\xa9"}, "c226 c130"},
        {"UTF-8 whose rest did not come in time", {"\xe2\x82", "\xac"}, "c226 c130 c172"},
    };
    // Each row gets a fresh decoder inside `decode`, and a failed row does not stop the later
    // ones.
    for (const auto& row : table) EXPECT_EQ(decode(row.pieces), row.keys) << row.name;
}

}  // namespace
