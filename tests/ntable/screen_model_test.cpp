// The screen model through its two drawings: on a reference terminal (ECMA-48), where after every
// change the model's cursor must be the terminal's, out of any pending wrap, and on a text page
// in memory (BIOS), where it must be the page's; on both the cells must be what the rules say:
// wrapping at the right edge at once, CR, LF, scrolling at the bottom with a blank row, backing up
// across rows, clearing, and (on the terminal) a change of size.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "programs/ntable/cell_drawing.h"
#include "programs/ntable/linux/ecma48_drawing.h"
#include "programs/ntable/screen_model.h"
#include "tests/ntable/fake_video.h"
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

// Applies one step to the model, drawing after each operation; `resize` gives the screen a new
// size first (0 where none is reported: 80 by 25).
template <typename Draw, typename Resize>
void apply_step(const step& s, screen::window& w, screen::changes& made, Draw draw, Resize resize) {
    switch (s.what) {
        case step::write:
            for (char c : s.bytes) {
                screen::write_byte(w, static_cast<uint8_t>(c), made);
                ASSERT_LE(made.count, screen::most_changes);
                draw();
            }
            return;
        case step::back: screen::back_up(w, made); break;
        case step::clear: screen::clear_window(w, made); break;
        case step::size:
            if constexpr (!std::is_same_v<Resize, std::nullptr_t>)
                resize(s.columns == 0 ? 80 : s.columns, s.rows == 0 ? 25 : s.rows);
            screen::size_window(w, static_cast<uint16_t>(s.columns), static_cast<uint16_t>(s.rows), made);
            break;
    }
    ASSERT_LE(made.count, screen::most_changes);
    draw();
}

// The model drawn by the ECMA-48 drawing on a terminal of a given size; every change is checked
// against the terminal.
class model_on_terminal {
public:
    model_on_terminal(int columns, int rows) : terminal_(columns, rows) {
        screen::start_window(window_, static_cast<uint16_t>(columns), static_cast<uint16_t>(rows), made_);
        draw();
    }

    void apply(const step& s) { apply_step(s, window_, made_, [&] { draw(); }, [&](int columns, int rows) {
        terminal_.resize(columns, rows);
    }); }

    const screen::window& window() const { return window_; }
    std::string row_text(int row) const { return terminal_.row_text(row); }

private:
    // Each change on its own, so that its bytes can be held to largest_change.
    void draw() {
        for (uint8_t i = 0; i < made_.count; ++i) {
            const screen::changes one = {{made_.list[i]}, 1};
            screen::ecma48::terminal_bytes bytes = {};
            ASSERT_EQ(screen::ecma48::draw(one, 0, bytes), 1);
            ASSERT_LE(bytes.length, screen::ecma48::largest_change);
            terminal_.take(bytes.bytes, bytes.length);
        }
        made_.count = 0;
        EXPECT_EQ(terminal_.row(), window_.row) << "the terminal's cursor row";
        EXPECT_EQ(terminal_.column(), window_.column) << "the terminal's cursor column";
        EXPECT_FALSE(terminal_.pending_wrap());
        EXPECT_EQ(terminal_.faults(), std::vector<std::string>{});
    }

    screen::window window_ = {};
    screen::changes made_ = {};
    reference_terminal terminal_;
};

constexpr uint8_t text_attribute = 0x1E;

// The model drawn by the cell drawing on a text page in memory, blank in the text attribute; after
// every change the page's cursor must be the model's.
class model_on_text_page {
public:
    model_on_text_page(int columns, int rows) {
        ntable_tests::page.fill(columns, rows, ' ', text_attribute);
        screen::start_window(window_, static_cast<uint16_t>(columns), static_cast<uint16_t>(rows), made_);
        draw();
    }

    void apply(const step& s) { apply_step(s, window_, made_, [&] { draw(); }, nullptr); }

    const screen::window& window() const { return window_; }
    std::string row_text(int row) const {
        char text[ntable_tests::fake_page::most_columns * 3];
        return std::string(text, static_cast<size_t>(ntable_tests::page.row_text(row - 1, text)));
    }

private:
    void draw() {
        screen::cells::draw(made_, text_attribute);
        made_.count = 0;
        EXPECT_EQ(ntable_tests::page.cursor_row + 1, window_.row) << "the page's cursor row";
        EXPECT_EQ(ntable_tests::page.cursor_column + 1, window_.column) << "the page's cursor column";
        EXPECT_EQ(ntable_tests::page.faults, 0);
    }

    screen::window window_ = {};
    screen::changes made_ = {};
};

struct model_case {
    const char* name;
    int columns, rows;
    std::vector<step> steps;
    std::vector<std::string> screen;  // the top rows, trailing blanks trimmed; the rest are blank
    int row, column;                  // the cursor at the end
};

const std::vector<model_case> model_table = {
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

template <typename Model>
void check_model_case(const model_case& row) {
    SCOPED_TRACE(row.name);
    Model model(row.columns, row.rows);
    for (const auto& s : row.steps) model.apply(s);
    std::vector<std::string> shown;
    for (int r = 1; r <= model.window().rows; ++r) shown.push_back(model.row_text(r));
    std::vector<std::string> expected = row.screen;
    expected.resize(shown.size());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(model.window().row, row.row);
    EXPECT_EQ(model.window().column, row.column);
}

bool changes_size(const model_case& row) {
    for (const auto& s : row.steps)
        if (s.what == step::size) return true;
    return false;
}

TEST(ntable_screen_model, cursor_rules_and_what_the_terminal_shows) {
    for (const auto& row : model_table) check_model_case<model_on_terminal>(row);
}

// The same rules on the BIOS text screen, whose size never changes while the program runs.
TEST(ntable_screen_model, cursor_rules_and_what_the_text_page_shows) {
    for (const auto& row : model_table)
        if (!changes_size(row)) check_model_case<model_on_text_page>(row);
}

// On the text page every cell that the program writes or blanks is in the text attribute, also
// where the screen held other characters in another colour before; the cursor is where the
// model's is. The clear, a wrap, a scroll and a back-up over the row above.
TEST(ntable_screen_model, the_text_page_is_drawn_in_the_text_attribute) {
    using ntable_tests::page;
    model_on_text_page model(4, 3);
    page.fill(4, 3, 'x', 0x47);  // as the screen was before the program
    for (const step& s : {clear, text("N=1234567"), back_up, back_up, text("\nab")}) model.apply(s);
    EXPECT_EQ(model.row_text(1), "345");
    EXPECT_EQ(model.row_text(2), "   a");
    EXPECT_EQ(model.row_text(3), "b");
    EXPECT_EQ(model.window().row, 3);
    EXPECT_EQ(model.window().column, 2);
    for (int i = 0; i < page.columns * page.rows; ++i) EXPECT_EQ(page.cells[i] >> 8, text_attribute);
}

// A long write as the screen layer draws it on the terminal: the model fills a list of changes as
// far as it has room, the drawing gathers their bytes while a change's worth of room is left, and
// the gathered bytes are sent before the rest is drawn. Three-byte glyphs and wraps overflow the
// gathered bytes several times over; the terminal must end up as when every byte is drawn alone.
TEST(ntable_screen_model, a_long_write_is_drawn_in_pieces_that_fit) {
    std::string written_text;
    for (int i = 0; i < 400; ++i)
        written_text += i % 50 == 49 ? '\n' : static_cast<char>(i % 3 != 0 ? 0xDB : 'a' + i % 26);
    model_on_terminal byte_by_byte(7, 5);
    byte_by_byte.apply(text(written_text));

    reference_terminal terminal(7, 5);
    screen::window w = {};
    screen::changes made = {};
    screen::ecma48::terminal_bytes gathered = {};
    int lists = 0;
    int sends = 0;
    auto send = [&] {
        terminal.take(gathered.bytes, gathered.length);
        gathered.length = 0;
        ++sends;
    };
    screen::start_window(w, 7, 5, made);
    const auto* bytes = reinterpret_cast<const uint8_t*>(written_text.data());
    for (uint16_t left = static_cast<uint16_t>(written_text.size()); left != 0;) {
        const uint16_t written = screen::write_bytes(w, bytes, left, made);
        ASSERT_LE(made.count, screen::list_capacity);
        ASSERT_GT(written, 0);
        bytes += written;
        left = static_cast<uint16_t>(left - written);
        for (uint8_t drawn = screen::ecma48::draw(made, 0, gathered); drawn != made.count;
             drawn = screen::ecma48::draw(made, drawn, gathered)) {
            ASSERT_GT(gathered.length, sizeof gathered.bytes - screen::ecma48::largest_change);
            send();
        }
        ASSERT_LE(gathered.length, sizeof gathered.bytes);
        made.count = 0;
        ++lists;
    }
    send();
    EXPECT_GT(lists, 1);  // the list of changes filled up, and the gathered bytes too
    EXPECT_GT(sends, 2);
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(terminal.row_text(row), byte_by_byte.row_text(row)) << "row " << row;
    EXPECT_EQ(terminal.row(), byte_by_byte.window().row);
    EXPECT_EQ(terminal.column(), byte_by_byte.window().column);
    EXPECT_EQ(terminal.faults(), std::vector<std::string>{});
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
