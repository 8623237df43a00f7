// ntable run for real in a terminal (tmux): the screen after a run, the answer table, the
// editing keys, the report of an invalid number, Ctrl-Break, redirected standard streams,
// wrapping and scrolling in a small window, the cursor placed in a wide one, a change of size while
// the program waits, and the terminal's settings on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/run_program.h"
#include "tests/harness/tmux_pane.h"
#include "tests/ntable/cp437_glyphs.h"
#include "tests/ntable/screen_table.h"

namespace {

using harness::cell;
using harness::job_streams;
using harness::tmux_pane;

const std::string ntable = harness::program_path("ntable");

std::string blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

// The whole screen as a test expects it: the rows given, every row below blank.
std::vector<std::string> whole_screen(std::vector<std::string> top, int rows) {
    top.resize(static_cast<size_t>(rows));
    return top;
}

std::string shown(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += "|" + row + "|\n";
    return text;
}

struct typed_case {
    const char* name;
    std::vector<std::string> keys;  // as harness::play takes them
    std::vector<std::string> screen;  // the top rows; every row below is blank
    cell cursor;
};

// Types the keys of each row into a fresh run on an 80 by 25 screen filled beforehand, and
// checks the whole screen, the cursor and the exit status 0.
void check_typed_runs(const std::vector<typed_case>& table) {
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        tmux_pane pane(80, 25, ntable);
        ASSERT_TRUE(pane.wait_for_prompt()) << shown(pane.screen());
        harness::play(pane, row.keys);
        EXPECT_EQ(pane.wait_for_exit(), 0);
        EXPECT_EQ(shown(pane.screen()), shown(whole_screen(row.screen, 25)));
        EXPECT_EQ(pane.cursor(), row.cursor);
    }
}

// The tmux keys of a case of the shared table: a key by its tmux name, Ctrl-Break as the
// terminal's quit key, Ctrl-backslash.
std::vector<std::string> tmux_script(const std::vector<ntable_tests::table_key>& keys) {
    std::vector<std::string> script;
    for (const auto& k : keys) {
        switch (k.what) {
            case ntable_tests::table_key::characters: script.push_back(k.text); break;
            case ntable_tests::table_key::named: script.push_back(k.text == "Break" ? "@C-\\" : "@" + k.text); break;
            case ntable_tests::table_key::wait:
                script.push_back("=" + std::to_string(k.row) + "," + std::to_string(k.column));
                break;
        }
    }
    return script;
}

// The shared screens (screens.tsv): the answer table, the editing keys and the ignored keys, an
// empty line, the 126-character limit, the report of an invalid number below the typed line,
// Ctrl-Break while typing and while waiting.
TEST(ntable_terminal, the_screens_of_the_shared_table) {
    REQUIRE_TOOL("tmux");
    for (const auto& row : ntable_tests::screen_table()) {
        SCOPED_TRACE(row.name);
        tmux_pane pane(80, 25, ntable);
        ASSERT_TRUE(pane.wait_for_prompt()) << shown(pane.screen());
        harness::play(pane, tmux_script(row.keys));
        EXPECT_EQ(pane.wait_for_exit(), row.status);
        std::vector<std::string> screen = pane.screen();
        std::vector<std::string> expected = whole_screen(row.rows, 25);
        // A report's place stands as shown where the row matches, so that only the rows that
        // differ show in a failure.
        for (size_t i = 0; i < expected.size() && i < screen.size(); ++i)
            if (ntable_tests::row_matches(expected[i], screen[i])) expected[i] = screen[i];
        EXPECT_EQ(shown(screen), shown(expected));
        EXPECT_EQ(pane.cursor(), (cell{row.row, row.column}));
    }
}

// Typed glyphs come back as their code page 437 codes and are echoed as the same glyphs, one
// cell each; bytes that are not UTF-8 are keys of their own codes, and a character that code
// page 437 lacks is "?".
TEST(ntable_terminal, typed_characters_beyond_ascii_echo_as_glyphs) {
    REQUIRE_TOOL("tmux");
    std::string upper = cp437_chart::upper_half;
    // Codes 127 to 191, and 192 to 255: the first 64 glyphs of the upper half take 2 or 3 bytes.
    size_t split = 0;
    for (int glyphs = 0; glyphs < 64; ++glyphs) {
        do ++split;
        while (split < upper.size() && (static_cast<uint8_t>(upper[split]) & 0xC0) == 0x80);
    }
    const std::string first = std::string(cp437_chart::code_127) + upper.substr(0, split);
    const std::string second = upper.substr(split);
    check_typed_runs({
        {"codes 127 to 191", {"7 " + first, "=1,70", "@Enter"}, {"N=7 " + first, "24"}, {3, 1}},
        {"codes 192 to 255", {"7 " + second, "=1,69", "@Enter"}, {"N=7 " + second, "24"}, {3, 1}},
        {"bytes in no UTF-8 sequence", {"7 ", "#e9 20 80", "@Enter"}, {"N=7 Θ Ç", "24"}, {3, 1}},
        {"a character with no code page 437 code", {"7 €", "@Enter"}, {"N=7 ?", "24"}, {3, 1}},
    });
}

// Ctrl-Break as the signal sent by another process (the quit key is in the shared table).
TEST(ntable_terminal, sigint_from_another_process_is_ctrl_break) {
    REQUIRE_TOOL("tmux");
    tmux_pane pane(80, 25, ntable);
    ASSERT_TRUE(pane.wait_for_prompt());
    harness::play(pane, {"12", "=1,5"});
    kill(pane.program_pid(), SIGINT);
    EXPECT_EQ(pane.wait_for_exit(), 255);
    EXPECT_EQ(shown(pane.screen()), shown(whole_screen({"N=12^C"}, 25)));
    EXPECT_EQ(pane.cursor(), (cell{2, 1}));
}

std::string file_content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Standard input holds a number and standard output is a file: the program still waits for the
// keyboard, everything is on the screen and nothing reaches the file.
TEST(ntable_terminal, redirected_standard_streams_are_not_used) {
    REQUIRE_TOOL("tmux");
    const struct {
        const char* name;
        bool input_from_file;
        bool output_to_file;
    } table[] = {
        {"standard input from a file", true, false},
        {"standard output to a file", false, true},
        {"both", true, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        char folder_pattern[] = "/tmp/ntable-streams-XXXXXX";
        ASSERT_NE(mkdtemp(folder_pattern), nullptr);
        const std::string folder = folder_pattern;
        std::ofstream(folder + "/input") << "5\r\n";
        job_streams streams;
        if (row.input_from_file) streams.input = folder + "/input";
        if (row.output_to_file) streams.output = folder + "/output";
        {
            tmux_pane pane(80, 25, ntable, streams);
            ASSERT_TRUE(pane.wait_for_prompt());
            harness::play(pane, {"3", "@Enter"});
            EXPECT_EQ(pane.wait_for_exit(), 0);
            EXPECT_EQ(shown(pane.screen()), shown(whole_screen({"N=3", "2"}, 25)));
        }
        if (row.output_to_file) EXPECT_EQ(harness::escaped(file_content(folder + "/output")), "");
        std::filesystem::remove_all(folder);
    }
}

// Keys typed into a window of the given size, and the whole screen, the cursor and the exit
// status 0 that they leave.
struct window_case {
    const char* name;
    int columns, rows;
    std::vector<std::string> keys;
    std::vector<std::string> screen;
    cell cursor;
};

template <size_t count>
void check_window_runs(const window_case (&table)[count]) {
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        tmux_pane pane(row.columns, row.rows, ntable);
        ASSERT_TRUE(pane.wait_for_prompt());
        harness::play(pane, row.keys);
        EXPECT_EQ(pane.wait_for_exit(), 0);
        EXPECT_EQ(shown(pane.screen()), shown(whole_screen(row.screen, row.rows)));
        EXPECT_EQ(pane.cursor(), row.cursor);
    }
}

TEST(ntable_terminal, a_small_window_wraps_at_its_edge_and_scrolls_at_its_bottom) {
    REQUIRE_TOOL("tmux");
    const window_case table[] = {
        {"the cursor goes to the next row at once", 40, 10, {blanks(38), "=2,1", "7", "@Enter"},
         {"N=", "7", "24"}, {4, 1}},
        {"Backspace at the left column backs up to the row above", 40, 10,
         {blanks(38), "=2,1", "@BSpace", "=1,40", "5", "=2,1", "@Enter"}, {"N=" + blanks(37) + "5", "", "9"},
         {4, 1}},
        {"empty lines scroll the prompt away", 40, 10,
         {"@Enter", "@Enter", "@Enter", "@Enter", "@Enter", "@Enter", "@Enter", "@Enter", "@Enter", "=10,1", "@Enter",
          "6", "@Enter"},
         {"", "", "", "", "", "", "", "6", "12"}, {10, 1}},
        // The line's first character scrolls out of the window; Backspace at the top-left cell
        // still erases from the line, so the 1 is gone when the 3 is typed.
        {"Backspace at the top-left cell", 10, 3,
         {"1" + blanks(27), "=3,1", "@BSpace", "=2,10", "#7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f 7f",
          "=1,1", "#7f 7f 7f 7f 7f 7f 7f 7f", "3", "@Enter"},
         {"3", "2"}, {3, 1}},
    };
    check_window_runs(table);
}

// Backspace places the cursor: at column 100 and beyond, the cursor position sent must hold all
// its digits, or the blank and the next key land in another column.
TEST(ntable_terminal, a_wide_window_places_the_cursor_past_column_99) {
    REQUIRE_TOOL("tmux");
    const window_case table[] = {
        {"Backspace back to column 100", 120, 10,
         {blanks(97) + "5", "=1,101", "@BSpace", "=1,100", "7", "@Enter"}, {"N=" + blanks(97) + "7", "24"},
         {3, 1}},
    };
    check_window_runs(table);
}

// A change of size while the program waits is taken in at the next key: the window's edge moves
// with it.
TEST(ntable_terminal, a_change_of_size_while_waiting_moves_the_edge) {
    REQUIRE_TOOL("tmux");
    const struct {
        const char* name;
        int columns, rows;
        std::vector<std::string> before;
        int new_columns, new_rows;
        std::vector<std::string> after;
        std::vector<std::string> screen;
        cell cursor;
    } table[] = {
        {"smaller: the edge comes closer", 80, 25, {}, 40, 10, {blanks(38), "=2,1", "7", "@Enter"},
         {"N=", "7", "24"}, {4, 1}},
        {"larger: the edge goes farther", 40, 10, {"7", "=1,4"}, 80, 25, {blanks(50) + "x", "=1,55", "@Enter"},
         {"N=7" + blanks(50) + "x", "24"}, {3, 1}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        tmux_pane pane(row.columns, row.rows, ntable);
        ASSERT_TRUE(pane.wait_for_prompt());
        harness::play(pane, row.before);
        ASSERT_TRUE(pane.resize(row.new_columns, row.new_rows));
        harness::play(pane, row.after);
        EXPECT_EQ(pane.wait_for_exit(), 0);
        EXPECT_EQ(shown(pane.screen()), shown(whole_screen(row.screen, row.new_rows)));
        EXPECT_EQ(pane.cursor(), row.cursor);
    }
}

// The screen is cleared in the terminal's own colours, whatever colours were left on before.
TEST(ntable_terminal, the_screen_is_cleared_in_the_default_colours) {
    REQUIRE_TOOL("tmux");
    tmux_pane pane(80, 25, ntable);
    ASSERT_TRUE(pane.wait_for_prompt());
    harness::play(pane, {"7", "@Enter"});
    EXPECT_EQ(pane.wait_for_exit(), 0);
    EXPECT_EQ(harness::escaped(pane.screen_with_attributes()),
              harness::escaped("N=7\n24\n" + std::string(23, '\n')));
}

// The terminal's settings are those of before the run on every way out; while the program runs
// they are its own. A fault's signal sent from outside is the emulator's first under qemu-user,
// which takes a host SIGSEGV, SIGBUS or SIGILL for a fault of its own guest and, on a busy
// machine, now and then ends by another signal: those rows run on this machine's programs only.
TEST(ntable_terminal, the_terminal_settings_are_put_back_on_every_way_out) {
    REQUIRE_TOOL("tmux");
    REQUIRE_TOOL("stty");
    const struct {
        const char* name;
        std::vector<std::string> keys;
        int signal;  // sent from outside, or 0
        int status;
        bool a_fault_signal = false;
    } table[] = {
        {"normal end", {"7", "@Enter"}, 0, 0},
        {"run-time error", {"abc", "@Enter"}, 0, 106},
        {"Ctrl-Break", {"1", "=1,4", "@C-\\"}, 0, 255},
        {"SIGINT", {}, SIGINT, 255},
        {"SIGTERM", {}, SIGTERM, 128 + SIGTERM},
        {"SIGHUP", {}, SIGHUP, 128 + SIGHUP},
        {"SIGSEGV", {}, SIGSEGV, 128 + SIGSEGV, true},
        {"SIGBUS", {}, SIGBUS, 128 + SIGBUS, true},
        {"SIGILL", {}, SIGILL, 128 + SIGILL, true},
        {"SIGABRT", {}, SIGABRT, 128 + SIGABRT},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        if (row.a_fault_signal && harness::emulated()) continue;
        tmux_pane pane(80, 25, ntable);
        ASSERT_TRUE(pane.wait_for_prompt());
        EXPECT_NE(pane.settings_now(), pane.settings_before());
        harness::play(pane, row.keys);
        if (row.signal != 0) kill(pane.program_pid(), row.signal);
        EXPECT_EQ(pane.wait_for_exit(), row.status);
        EXPECT_EQ(pane.settings_after(), pane.settings_before());
    }
}

}  // namespace
