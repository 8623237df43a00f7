// The keyboard line input's editing rules: what each key does to the line and to the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/ntable/line_editor.h"

namespace {

using screen::key;
using screen::key_kind;

key character(uint8_t code) { return {key_kind::character, code}; }
const key enter = {key_kind::enter, 0};
const key backspace = {key_kind::backspace, 0};
const key no_code = {key_kind::no_code, 0};

// Goes through uint8_t because a plain char of 80h or more may be negative, and a code runs from 0
// to 255.
std::vector<key> characters(const std::string& text) {
    std::vector<key> keys;
    for (char c : text) keys.push_back(character(static_cast<uint8_t>(c)));
    return keys;
}

// Lets a table row join typed text and single keys in reading order. A bare brace list cannot be
// an operand, hence the vectors spelled out in the rows.
std::vector<key> operator+(std::vector<key> left, const std::vector<key>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

struct edit_case {
    const char* name;
    std::vector<key> keys;
    std::string line;  // the buffer's content
    bool ended;
    // Counted from 1, as is the row. After a two-character prompt, 126 characters end in cell 128
    // of the screen; the cursor then stands on 129, which is row 2, column 49 (129 - 80).
    int column;        // of the cursor, on an 80-column screen with the prompt before it
    int row;
};

TEST(ntable_line_editor, keys_edit_the_line_and_echo) {
    const edit_case table[] = {
        {"characters and Enter", characters("12") + std::vector<key>{enter}, "12\r\n", true, 1, 2},
        {"Enter alone", {enter}, "\r\n", true, 1, 2},
        {"Backspace erases the last character", characters("4") + std::vector<key>{backspace} + characters("8"),
         "8", false, 4, 1},
        {"Backspace on an empty line does nothing", {backspace, backspace}, "", false, 3, 1},
        {"control codes are ignored", {character(3), character(26), character(9), character(0)}, "", false, 3, 1},
        {"keys with no code are ignored", {no_code}, "", false, 3, 1},
        {"codes 127 to 255 are characters", {character(127), character(128), character(255)},
         "\x7f\x80\xff", false, 6, 1},
        {"126 characters fit", characters(std::string(126, '7')), std::string(126, '7'), false, 49, 2},
        {"the 127th is neither taken nor echoed", characters(std::string(126, '7') + "5"),
         std::string(126, '7'), false, 49, 2},
        {"Backspace at the limit makes room",
         characters(std::string(126, '7')) + std::vector<key>{backspace} + characters("5"),
         std::string(125, '7') + "5", false, 49, 2},
        {"CR LF after a full line", characters(std::string(127, '7')) + std::vector<key>{enter},
         std::string(126, '7') + "\r\n", true, 1, 3},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Room for the 126 characters that a line takes and the CR and LF that Enter adds: the
        // full line with Enter uses all 128 bytes.
        uint8_t buffer[128];
        screen::typed_line line = {buffer, 0};
        screen::window w = {80, 25, 1, 3};
        screen::changes echo = {};
        screen::line_state state = screen::line_state::open;
        for (const key& k : row.keys) {
            // A key after the one that ended the line would be a mistake in the table, so Enter
            // can only come last in a row.
            ASSERT_EQ(state, screen::line_state::open);
            echo.count = 0;
            state = screen::take_key(line, k, w, echo);
        }
        // Built from the length, since the buffer starts unset and the bytes past the line mean
        // nothing.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), line.length), row.line);
        EXPECT_EQ(state == screen::line_state::ended, row.ended);
        EXPECT_EQ(w.column, row.column);
        EXPECT_EQ(w.row, row.row);
    }
}

// Only what is echoed reaches the screen: an ignored key sends nothing.
TEST(ntable_line_editor, ignored_keys_send_nothing) {
    // Backspace belongs here only because each key meets a new, empty line; with a character to
    // erase it would have to be echoed.
    for (const key& k : {character(3), character(26), character(9), no_code, backspace}) {
        uint8_t buffer[128];
        screen::typed_line line = {buffer, 0};
        screen::window w = {80, 25, 1, 3};
        screen::changes echo = {};
        screen::take_key(line, k, w, echo);
        EXPECT_EQ(echo.count, 0) << "code " << int(k.code);
    }
}

}  // namespace
