// NTABLE.EXE of the DOS build on the BIOS text screen under DOSBox, run by the DOS test runner:
// the shared screens (screens.tsv) as the screen-dump tool (SCRDUMP.EXE) finds them after the
// program ends, every other cell blank in the attribute found under the cursor at start-up, on a
// screen filled with another colour first (SCRFILL.EXE) and on the screen as DOS left it,
// standard input and output redirected to files, and the nineteen vectors back at the exit call
// on every way out (the answer, a run-time error, Ctrl-Break).
//
// The keys come from the runner's interrupt 16h, each as the program asks for it. Ctrl-Break
// cannot be put into DOSBox's keyboard buffer, so the Ctrl-Break cases reach the handler of
// interrupt 1Bh only through the runner, which raises it as the BIOS does from its keyboard
// interrupt (on another stack and data segment than the program's, then the key 0000h queued):
// they show what the program does with that interrupt, not a real keyboard's.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/harness/dos_build.h"
#include "tests/harness/dosbox_session.h"
#include "tests/harness/run_program.h"
#include "tests/ntable/screen_table.h"

namespace {

using harness::dosbox::dos_case;
using harness::dosbox::dos_result;
using harness::dosbox::input_from;

using harness::dos_fixtures;

const std::string ntable = harness::dos_program("NTABLE");

#define REQUIRE_DOSBOX()                                                                    \
    do {                                                                                    \
        REQUIRE_TOOL("dosbox");                                                             \
        REQUIRE_TOOL(ntable);                                                               \
        for (const char* tool : {"RUNNER.EXE", "SCRFILL.EXE", "SCRDUMP.EXE"})               \
            REQUIRE_TOOL(dos_fixtures + tool);                                              \
    } while (0)

// What SCRFILL.EXE leaves: "x" in 47h everywhere, the cursor on a cell in 9Eh (blinking), so the
// attribute found under the cursor with blinking off is 1Eh.
constexpr int filled_attribute = 0x47;
constexpr int attribute_after_fill = 0x1E;

// The screen as SCRDUMP.EXE wrote it: the size and the cursor (from 0), then each cell's
// character and attribute.
struct dumped_screen {
    int columns = 0, rows = 0, cursor_row = -1, cursor_column = -1;
    std::string cells;

    std::string row_text(int row) const {
        std::string text;
        for (int column = 0; column < columns; ++column) text += cells[static_cast<size_t>((row * columns + column) * 2)];
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // The cells in another attribute than `attribute`.
    int cells_not_in(int attribute) const {
        int other = 0;
        for (size_t i = 1; i < cells.size(); i += 2) other += static_cast<uint8_t>(cells[i]) != attribute;
        return other;
    }
    int attribute_at(int row, int column) const {
        return static_cast<uint8_t>(cells[static_cast<size_t>((row * columns + column) * 2 + 1)]);
    }
};

dumped_screen read_dump(const std::string& bytes) {
    dumped_screen screen;
    const size_t line_end = bytes.find("\r\n");
    if (line_end == std::string::npos ||
        sscanf(bytes.substr(0, line_end).c_str(), "%d %d %d %d", &screen.columns, &screen.rows,
               &screen.cursor_row, &screen.cursor_column) != 4)
        return {};
    screen.cells = bytes.substr(line_end + 2);
    if (screen.cells.size() != static_cast<size_t>(screen.columns * screen.rows * 2)) return {};
    return screen;
}

std::string shown(const dumped_screen& screen) {
    std::string text;
    for (int row = 0; row < screen.rows; ++row) text += "|" + screen.row_text(row) + "|\n";
    return text;
}

// One run of ntable with the keys typed, the screen filled first (in the size named, or as it is)
// or left as it was, standard output to CON or a file, standard input from the console or a file.
struct screen_run {
    std::vector<uint16_t> keys;
    bool fill_first = true;
    std::string fill_size = "";  // COLUMNS ROWS, for SCRFILL
    // The display page that SCRFILL makes active after filling page 0 the same way: that page is
    // dumped before and after, and page 0 too after the run.
    int page = 0;
    std::string output = "CON";
    bool input_from_file = false;
    std::string input_bytes;
};

struct screen_result {
    dumped_screen before;  // the screen as ntable found it
    dos_result program;
    dumped_screen after;
    dumped_screen page_0_after;  // for a run on another page
};

dos_case tool_case(const std::string& name) {
    dos_case c;
    c.program = dos_fixtures + name;
    c.input_bytes = "";
    return c;
}

// All runs in one DOSBox session: for each, the screen filled (or not), dumped, ntable run, and
// the screen dumped again.
std::vector<screen_result> run_screens(const std::vector<screen_run>& runs) {
    std::vector<dos_case> cases;
    for (const auto& run : runs) {
        const std::string page = std::to_string(run.page);
        if (run.fill_first) {
            cases.push_back(tool_case("SCRFILL.EXE"));
            cases.back().input_bytes = run.fill_size + " " + page;
        }
        cases.push_back(tool_case("SCRDUMP.EXE"));
        cases.back().input_bytes = page;
        dos_case program;
        program.program = ntable;
        program.input = run.input_from_file ? input_from::file : input_from::keys;
        program.input_bytes = run.input_bytes;
        program.key_words = run.keys;
        program.output = run.output;
        program.stack_low = static_cast<int>(harness::dosbox::stack_of(ntable).bottom);
        cases.push_back(program);
        cases.push_back(tool_case("SCRDUMP.EXE"));
        cases.back().input_bytes = page;
        if (run.page != 0) cases.push_back(tool_case("SCRDUMP.EXE"));
    }
    harness::dosbox::session_options options;
    options.runner = harness::dos_runner;
    const auto results = harness::dosbox::run_cases(cases, options);
    std::vector<screen_result> screens;
    size_t at = 0;
    for (const auto& run : runs) {
        if (run.fill_first) ++at;
        screen_result r;
        r.before = read_dump(results[at++].output_file);
        r.program = results[at++];
        r.after = read_dump(results[at++].output_file);
        if (run.page != 0) r.page_0_after = read_dump(results[at++].output_file);
        screens.push_back(r);
    }
    return screens;
}

// The rows of a screen of `rows` rows, those not given blank.
std::string expected_screen(int rows, const std::vector<std::pair<int, std::string>>& given) {
    std::vector<std::string> text(static_cast<size_t>(rows));
    for (const auto& [row, shown] : given) text[static_cast<size_t>(row - 1)] = shown;
    std::string all;
    for (const auto& row : text) all += "|" + row + "|\n";
    return all;
}

std::vector<uint16_t> typed(const std::string& characters) {
    std::vector<uint16_t> words;
    for (char c : characters) words.push_back(c == '\r' ? 0x1C0D : static_cast<uint8_t>(c));
    return words;
}

// The 25h calls of every run: the layer's 00h, 23h and 24h and the screen layer's 1Bh installed
// at the start, then all nineteen vectors put back on the exit path.
const std::vector<int> vector_sets = harness::dosbox::vector_sets({0x00, 0x23, 0x24, 0x1B});

long deepest_stack_use;

// Every way out (the answer, a run-time error, Ctrl-Break): the handlers installed and the
// nineteen vectors put back by function 25h, all back at the exit call and before every report
// character; no key asked for beyond those typed; the deepest stack use below a quarter of the
// stack room.
void expect_clean_run(const dos_result& result) {
    EXPECT_EQ(result.exit_call, result.status) << "no 4Ch call of its own";
    EXPECT_EQ(result.vector_sets, vector_sets);
    EXPECT_EQ(result.not_back, std::vector<int>{}) << "vectors not back at the 4Ch call";
    EXPECT_EQ(result.early_reports, 0) << "report characters before the vectors were back";
    EXPECT_EQ(result.keys_past_end, 0);
    EXPECT_EQ(result.keys_untaken, 0);
    const auto stack = harness::dosbox::stack_of(ntable);
    ASSERT_GE(result.stack_touched, stack.bottom);
    const long deepest = stack.top - result.stack_touched;
    EXPECT_LT(deepest * 4, stack.top - stack.bottom) << "deepest stack use " << deepest;
    deepest_stack_use = std::max(deepest_stack_use, deepest);
}

TEST(ntable_dos, the_screens_of_the_shared_table) {
    REQUIRE_DOSBOX();
    const auto table = ntable_tests::screen_table();
    std::vector<screen_run> runs;
    for (const auto& row : table) runs.push_back({ntable_tests::bios_words(row.keys, harness::dosbox::break_key)});
    const auto results = run_screens(runs);
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& row = table[i];
        const auto& r = results[i];
        SCOPED_TRACE(row.name);
        ASSERT_EQ(r.before.cells_not_in(filled_attribute), 1) << "SCRFILL's screen";
        ASSERT_EQ(r.after.rows, 25);
        ASSERT_EQ(r.after.columns, 80);
        EXPECT_EQ(r.program.status, row.status);
        dumped_screen expected = r.after;
        std::string expected_text;
        for (int line = 0; line < 25; ++line) {
            const std::string want = line < static_cast<int>(row.rows.size()) ? row.rows[static_cast<size_t>(line)] : "";
            const std::string got = r.after.row_text(line);
            expected_text += "|" + (ntable_tests::row_matches(want, got) ? got : want) + "|\n";
        }
        EXPECT_EQ(shown(r.after), expected_text);
        EXPECT_EQ(r.after.cursor_row + 1, row.row);
        EXPECT_EQ(r.after.cursor_column + 1, row.column);
        EXPECT_EQ(r.after.cells_not_in(attribute_after_fill), 0) << "cells not blank in 1Eh";
        // Nothing reaches standard output (the console here) but a report, through function 06h.
        EXPECT_EQ(r.program.write_sizes, std::vector<int>{});
        if (row.status == 106) {
            EXPECT_EQ(r.program.output, r.after.row_text(row.row - 2) + "\r\n");
            EXPECT_EQ(r.program.reports, static_cast<int>(r.program.output.size()));
        } else {
            EXPECT_EQ(r.program.output, "");
        }
        const bool broken = row.status == 255;
        EXPECT_EQ(r.program.break_raised, broken);
        if (broken) EXPECT_TRUE(r.program.break_returned_intact) << "the 1Bh handler changed registers";
        expect_clean_run(r.program);
    }
    const auto stack = harness::dosbox::stack_of(ntable);
    printf("NTABLE.EXE: deepest stack use %ld bytes of %ld bytes of stack room\n", deepest_stack_use,
           stack.top - stack.bottom);
}

// On the screen as DOS left it (no fill), the attribute under the cursor is DOSBox's own (07h on
// its console); 7 and Enter give N=7, 24 and the cursor at row 3, column 1.
TEST(ntable_dos, takes_the_attribute_under_the_cursor_of_the_screen_as_it_was) {
    REQUIRE_DOSBOX();
    const auto results = run_screens({{.keys = typed("7\r"), .fill_first = false}});
    const auto& r = results[0];
    ASSERT_GT(r.before.rows, 0);
    const int found = r.before.attribute_at(r.before.cursor_row, r.before.cursor_column) & 0x7F;
    printf("the attribute under DOSBox's cursor: %02Xh\n", found);
    EXPECT_EQ(r.program.status, 0);
    EXPECT_EQ(r.after.row_text(0), "N=7");
    EXPECT_EQ(r.after.row_text(1), "24");
    EXPECT_EQ(r.after.cursor_row, 2);
    EXPECT_EQ(r.after.cursor_column, 0);
    EXPECT_EQ(r.after.cells_not_in(found), 0);
    for (int row = 2; row < r.after.rows; ++row) EXPECT_EQ(r.after.row_text(row), "") << "row " << row + 1;
    expect_clean_run(r.program);
}

// Standard input from a file that holds another number, standard output to a file: the dialogue
// stays on the screen, the file is never read (the typed 7 is answered, not the file's 5), and
// the output file stays empty; only a report goes there, and the screen shows nothing of it.
TEST(ntable_dos, redirected_standard_input_and_output_get_nothing_of_the_dialogue) {
    REQUIRE_DOSBOX();
    screen_run answer{.keys = typed("7\r"), .output = "file", .input_from_file = true, .input_bytes = "5\r\n"};
    screen_run no_number = answer;
    no_number.keys = typed("abc\r");
    const auto results = run_screens({answer, no_number});

    const auto& a = results[0];
    EXPECT_EQ(a.program.status, 0);
    EXPECT_EQ(a.after.row_text(0), "N=7");
    EXPECT_EQ(a.after.row_text(1), "24");
    EXPECT_EQ(a.program.output_file, "");
    EXPECT_EQ(a.program.write_sizes, std::vector<int>{});
    expect_clean_run(a.program);

    const auto& b = results[1];
    EXPECT_EQ(b.program.status, 106);
    EXPECT_EQ(b.after.row_text(0), "N=abc");
    EXPECT_EQ(b.after.row_text(1), "") << "the report went to the file";
    EXPECT_EQ(b.after.cursor_row, 1);
    EXPECT_EQ(b.after.cursor_column, 0);
    EXPECT_TRUE(ntable_tests::row_matches("Runtime error 106 at {place}.\r\n", b.program.output_file))
        << harness::escaped(b.program.output_file);
    expect_clean_run(b.program);
}

// The window is the screen that the BIOS reports: its columns (function 0Fh) and rows (the BIOS
// data area). The typed line wraps at the right edge; an Enter on the last row scrolls the window
// up by function 06h, the new bottom row blank in the text attribute. A screen in a graphics mode
// is put in the 80-column colour text mode, whose fresh cells are in 07h.
TEST(ntable_dos, the_window_is_the_bios_screen_and_scrolls_at_its_bottom) {
    REQUIRE_DOSBOX();
    const auto enters = [](int count) { return std::vector<uint16_t>(static_cast<size_t>(count), 0x1C0D); };
    std::vector<uint16_t> down_to_the_bottom = enters(24);
    for (uint16_t key : typed("7\r")) down_to_the_bottom.push_back(key);
    std::vector<uint16_t> down_to_row_50 = enters(49);
    for (uint16_t key : typed("7\r")) down_to_row_50.push_back(key);
    const auto results = run_screens({
        {.keys = down_to_the_bottom, .fill_size = "80 25"},
        {.keys = typed(std::string(39, ' ') + "7\r"), .fill_size = "40 25"},
        {.keys = down_to_row_50, .fill_size = "80 50"},
        {.keys = typed("7\r"), .fill_size = "320 200"},
    });
    struct expected {
        const char* name;
        int columns, rows;
        std::vector<std::pair<int, std::string>> shown;
        int cursor_row;
        int attribute = attribute_after_fill;
    };
    const expected cases[] = {
        {"80 by 25, Enter down to the last row", 80, 25, {{23, "7"}, {24, "24"}}, 25},
        {"40 by 25, the line past the right edge", 40, 25, {{1, "N="}, {2, " 7"}, {3, "24"}}, 4},
        {"80 by 50, Enter down to the last row", 80, 50, {{48, "7"}, {49, "24"}}, 50},
        {"a graphics mode, put in text mode 3", 80, 25, {{1, "N=7"}, {2, "24"}}, 3, 0x07},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& want = cases[i];
        const auto& r = results[i];
        SCOPED_TRACE(want.name);
        ASSERT_EQ(r.after.columns, want.columns);
        ASSERT_EQ(r.after.rows, want.rows);
        EXPECT_EQ(r.program.status, 0);
        EXPECT_EQ(shown(r.after), expected_screen(want.rows, want.shown));
        EXPECT_EQ(r.after.cursor_row + 1, want.cursor_row);
        EXPECT_EQ(r.after.cursor_column, 0);
        EXPECT_EQ(r.after.cells_not_in(want.attribute), 0) << "cells not blank in the text attribute";
        expect_clean_run(r.program);
    }
}

// Keys as interrupt 16h gives them beyond the shared table: a grey key (E0h with its scan code)
// has no code; E0h with scan code 0 (Alt and 2, 2, 4 on the keypad) is character 224. Keys typed
// after Ctrl-Break and not yet taken are discarded (none is left at the exit call).
TEST(ntable_dos, grey_keys_alt_224_and_the_keys_waiting_after_ctrl_break) {
    REQUIRE_DOSBOX();
    const uint16_t grey_up = 0x48E0, alt_224 = 0x00E0;
    const std::vector<uint16_t> after_break = {'1', '2', harness::dosbox::break_key, '3', '4', 0x1C0D};
    const auto results = run_screens({{.keys = {grey_up, '7', ' ', alt_224, 0x1C0D}}, {.keys = after_break}});

    const auto& keys = results[0];
    EXPECT_EQ(keys.program.status, 0);
    EXPECT_EQ(shown(keys.after), expected_screen(25, {{1, "N=7 \xE0"}, {2, "24"}}));
    expect_clean_run(keys.program);

    const auto& broken = results[1];
    EXPECT_EQ(broken.program.status, 255);
    EXPECT_TRUE(broken.program.break_raised);
    EXPECT_EQ(shown(broken.after), expected_screen(25, {{1, "N=12^C"}}));
    EXPECT_EQ(broken.after.cursor_row, 1);
    EXPECT_EQ(broken.after.cursor_column, 0);
    expect_clean_run(broken.program);  // no key left untaken: 3, 4 and Enter were discarded
}

// With display page 1 active, ntable draws on page 1, where the BIOS data area says the active
// page starts (its offset in video memory at 0040:004E), and moves that page's cursor: page 0,
// filled the same way first, keeps every cell as it was.
TEST(ntable_dos, draws_on_the_active_display_page) {
    REQUIRE_DOSBOX();
    const auto results = run_screens({{.keys = typed("7\r"), .fill_size = "80 25", .page = 1}});
    const auto& r = results[0];
    ASSERT_EQ(r.before.cells_not_in(filled_attribute), 1) << "SCRFILL's page 1";
    EXPECT_EQ(r.program.status, 0);
    EXPECT_EQ(shown(r.after), expected_screen(25, {{1, "N=7"}, {2, "24"}}));
    EXPECT_EQ(r.after.cursor_row, 2);
    EXPECT_EQ(r.after.cursor_column, 0);
    EXPECT_EQ(r.after.cells_not_in(attribute_after_fill), 0) << "cells not blank in 1Eh";
    ASSERT_EQ(r.page_0_after.rows, 25);
    EXPECT_TRUE(r.page_0_after.cells == r.before.cells) << "page 0 changed:\n" << shown(r.page_0_after);
    EXPECT_EQ(r.page_0_after.cursor_row, 10);
    EXPECT_EQ(r.page_0_after.cursor_column, 20);
    expect_clean_run(r.program);
}

}  // namespace
