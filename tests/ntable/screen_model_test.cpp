// The screen model against a reference terminal: after every change the model's cursor must be
// the terminal's, out of any pending wrap, and the cells must be what the rules say: wrapping at
// the right edge at once, CR, LF, scrolling at the bottom with a blank row, backing up across
// rows, clearing, and a change of size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/ntable/cp437.h"
#include "programs/ntable/screen_model.h"
#include "tests/ntable/reference_terminal.h"

namespace {

using ntable_tests::reference_terminal;

// One change: bytes to write, a back-up, a clear, or a new size.
struct step {
    enum kind { write, back, clear, size } what;
    std::string bytes;
    int columns = 0;
    int rows = 0;
};

step text(const std::string& bytes) { return {step::write, bytes}; }
const step back_up = {step::back, ""};
const step clear = {step::clear, ""};
step new_size(int columns, int rows) { return {step::size, "", columns, rows}; }

// The model on a terminal of a given size; every change is checked against the terminal.
class model_on_terminal {
public:
    model_on_terminal(int columns, int rows) : terminal_(columns, rows) {
        screen::start_window(window_, static_cast<uint16_t>(columns), static_cast<uint16_t>(rows), bytes_);
        send();
    }

    void apply(const step& s) {
        switch (s.what) {
            case step::write:
                for (char c : s.bytes) {
                    screen::write_byte(window_, static_cast<uint8_t>(c), bytes_);
                    send();
                }
                return;
            case step::back: screen::back_up(window_, bytes_); break;
            case step::clear: screen::clear_window(window_, bytes_); break;
            case step::size:
                terminal_.resize(s.columns == 0 ? 80 : s.columns, s.rows == 0 ? 25 : s.rows);
                screen::size_window(window_, static_cast<uint16_t>(s.columns), static_cast<uint16_t>(s.rows), bytes_);
                break;
        }
        send();
    }

    const screen::window& window() const { return window_; }
    const reference_terminal& terminal() const { return terminal_; }

private:
    void send() {
        ASSERT_LE(bytes_.length, screen::largest_change);
        terminal_.take(bytes_.bytes, bytes_.length);
        bytes_.length = 0;
        EXPECT_EQ(terminal_.row(), window_.row) << "the terminal's cursor row";
        EXPECT_EQ(terminal_.column(), window_.column) << "the terminal's cursor column";
        EXPECT_FALSE(terminal_.pending_wrap());
        EXPECT_EQ(terminal_.faults(), std::vector<std::string>{});
    }

    screen::window window_ = {};
    screen::terminal_bytes bytes_ = {};
    reference_terminal terminal_;
};

struct model_case {
    const char* name;
    int columns, rows;
    std::vector<step> steps;
    std::vector<std::string> screen;  // the top rows, trailing blanks trimmed; the rest are blank
    int row, column;                  // the cursor at the end
};

TEST(ntable_screen_model, cursor_rules_and_what_the_terminal_shows) {
    const model_case table[] = {
        {"text moves the cursor on", 4, 3, {text("ab")}, {"ab", "", ""}, 1, 3},
        {"the last column wraps at once", 4, 3, {text("abcd")}, {"abcd", "", ""}, 2, 1},
        {"writing goes on at the next row", 4, 3, {text("abcdefghij")}, {"abcd", "efgh", "ij"}, 3, 3},
        {"the bottom-right cell scrolls at once", 4, 3, {text("abcdefghijkl")}, {"efgh", "ijkl", ""}, 3, 1},
        {"CR goes to the left column", 4, 3, {text("abc\rX")}, {"Xbc", "", ""}, 1, 2},
        {"LF goes one row down in the same column", 4, 3, {text("ab\ncd")}, {"ab", "  cd", ""}, 3, 1},
        {"LF at the bottom scrolls in a blank row", 4, 3, {text("a\r\nb\r\nc\r\nd")}, {"b", "c", "d"}, 3, 2},
        {"control bytes and 128 and more show glyphs", 6, 2, {text("\x01\x1b\x07\x80\xff")},
         {"☺←•Ç\u00A0", ""}, 1, 6},
        {"back up in a row", 4, 3, {text("abc"), back_up}, {"ab", "", ""}, 1, 3},
        {"back up from the left column to the row above", 4, 3, {text("abcde"), back_up, back_up},
         {"abc", "", ""}, 1, 4},
        {"back up at the top-left cell stays", 4, 3, {text("a\r"), back_up}, {"", "", ""}, 1, 1},
        {"back up into the last column, then write there", 4, 3,
         {text("abcdefghijkl"), back_up, text("X")}, {"efgh", "ijkX", ""}, 3, 1},
        {"clear blanks all and goes home", 4, 3, {text("abcdef"), clear}, {"", "", ""}, 1, 1},
        {"a smaller size keeps the cursor at its nearest cell", 10, 5,
         {text("abcdefgh\n\n\n\n"), new_size(4, 3)}, {"abcd"}, 3, 4},
        {"writing after a smaller size wraps at its edge", 10, 5,
         {text("abcdefgh"), new_size(4, 3), text("XY")}, {"abcX", "Y", ""}, 2, 2},
        {"a larger size keeps the cursor", 4, 3, {text("abcdef"), new_size(6, 4), text("XYZ")},
         {"abcd", "efXYZ", "", ""}, 2, 6},
        {"no size reported is 80 by 25", 4, 3, {new_size(0, 0), text(std::string(79, '-') + "ab")},
         {std::string(79, '-') + "a", "b"},
         2, 2},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        model_on_terminal model(row.columns, row.rows);
        for (const auto& s : row.steps) model.apply(s);
        std::vector<std::string> shown;
        for (int r = 1; r <= model.window().rows; ++r) shown.push_back(model.terminal().row_text(r));
        std::vector<std::string> expected = row.screen;
        expected.resize(shown.size());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(model.window().row, row.row);
        EXPECT_EQ(model.window().column, row.column);
    }
}

// Input safety: whatever byte is written, the terminal gets one glyph in one cell, never a raw
// control byte, at every column including the last.
TEST(ntable_screen_model, every_byte_but_cr_and_lf_takes_one_cell) {
    model_on_terminal model(3, 2);
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\r' || byte == '\n') continue;
        SCOPED_TRACE("byte " + std::to_string(byte));
        int row = model.window().row;
        int column = model.window().column;
        model.apply(text(std::string(1, static_cast<char>(byte))));
        int cells_on = (model.window().row - row) * 3 + model.window().column - column;
        EXPECT_TRUE(cells_on == 1 || (row == 2 && column == 3 && cells_on == -2));  // or scrolled
    }
}

}  // namespace
