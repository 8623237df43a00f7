// ntable run for real in a terminal (tmux): the screen after a run, the answer table, the
// editing keys, the report of an invalid number, Ctrl-Break, redirected standard streams,
// wrapping and scrolling in a small window, a change of size while the program waits, and the
// terminal's settings on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/run_program.h"
#include "tests/ntable/cp437_glyphs.h"
#include "tests/ntable/tmux_pane.h"

namespace {

using ntable_tests::cell;
using ntable_tests::job_streams;
using ntable_tests::tmux_pane;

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
    std::vector<std::string> keys;  // as ntable_tests::play takes them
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
        ntable_tests::play(pane, row.keys);
        EXPECT_EQ(pane.wait_for_exit(), 0);
        EXPECT_EQ(shown(pane.screen()), shown(whole_screen(row.screen, 25)));
        EXPECT_EQ(pane.cursor(), row.cursor);
    }
}

TEST(ntable_terminal, the_answer_table_and_values_outside_it) {
    REQUIRE_TOOL("tmux");
    const struct {
        const char* typed;
        const char* answer;
    } answers[] = {{"1", "0"},     {"2", "1"},      {"3", "2"},  {"4", "4"},  {"5", "9"},
                   {"6", "12"},    {"7", "24"},     {"8", "32"}, {"9", "47"}, {"0", "0"},
                   {"10", "0"},    {"80", "0"},     {"-7", "0"}, {"65538", "1"}, {"65545", "47"},
                   {"-65534", "1"}};
    std::vector<typed_case> table;
    for (const auto& row : answers)
        table.push_back({row.typed, {row.typed, "@Enter"}, {std::string("N=") + row.typed, row.answer}, {3, 1}});
    check_typed_runs(table);
}

TEST(ntable_terminal, editing_keys_and_ignored_keys) {
    REQUIRE_TOOL("tmux");
    check_typed_runs({
        {"blanks before the number, the rest of the line discarded", {" 7 x", "@Enter"}, {"N= 7 x", "24"}, {3, 1}},
        {"Backspace", {"4", "@BSpace", "8", "@Enter"}, {"N=8", "32"}, {3, 1}},
        {"Ctrl-Z is ignored", {"@C-z", "3", "@Enter"}, {"N=3", "2"}, {3, 1}},
        {"Ctrl-C is ignored and the program runs on", {"@C-c", "6", "@Enter"}, {"N=6", "12"}, {3, 1}},
        {"Tab is ignored", {"@Tab", "8", "@Enter"}, {"N=8", "32"}, {3, 1}},
        {"arrows and function keys are ignored", {"@Left", "@Up", "@F1", "@Home", "@F12", "5", "@Enter"},
         {"N=5", "9"}, {3, 1}},
        {"a lone ESC is ignored", {"@Escape", "9", "@Enter"}, {"N=9", "47"}, {3, 1}},
        {"Enter alone first", {"@Enter", "=2,1", "6", "@Enter"}, {"N=", "6", "12"}, {4, 1}},
        {"126 characters at most: a 127th is not taken", {blanks(125) + "7", "5", "@Enter"},
         {"N=", blanks(47) + "7", "24"}, {4, 1}},
    });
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

TEST(ntable_terminal, an_invalid_number_is_reported_below_the_typed_line) {
    REQUIRE_TOOL("tmux");
    tmux_pane pane(80, 25, ntable);
    ASSERT_TRUE(pane.wait_for_prompt());
    ntable_tests::play(pane, {"abc", "@Enter"});
    EXPECT_EQ(pane.wait_for_exit(), 106);
    auto rows = pane.screen();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "N=abc");
    EXPECT_TRUE(std::regex_match(rows[1], std::regex("Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
        << rows[1];
    EXPECT_EQ(shown({rows.begin() + 2, rows.end()}), shown(whole_screen({}, 23)));
    EXPECT_EQ(pane.cursor(), (cell{3, 1}));
}

TEST(ntable_terminal, ctrl_break_writes_caret_c_and_ends_with_255) {
    REQUIRE_TOOL("tmux");
    const struct {
        const char* name;
        const char* typed;
        bool quit_key;  // else SIGINT from another process
    } table[] = {
        {"Ctrl-\\ while typing", "12", true},
        {"Ctrl-\\ while waiting", "", true},
        {"kill -INT while typing", "12", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        tmux_pane pane(80, 25, ntable);
        ASSERT_TRUE(pane.wait_for_prompt());
        if (*row.typed != 0) ntable_tests::play(pane, {row.typed, "=1,5"});
        if (row.quit_key) {
            pane.press({"C-\\"});
        } else {
            kill(pane.program_pid(), SIGINT);
        }
        EXPECT_EQ(pane.wait_for_exit(), 255);
        EXPECT_EQ(shown(pane.screen()), shown(whole_screen({std::string("N=") + row.typed + "^C"}, 25)));
        EXPECT_EQ(pane.cursor(), (cell{2, 1}));
    }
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
            ntable_tests::play(pane, {"3", "@Enter"});
            EXPECT_EQ(pane.wait_for_exit(), 0);
            EXPECT_EQ(shown(pane.screen()), shown(whole_screen({"N=3", "2"}, 25)));
        }
        if (row.output_to_file) EXPECT_EQ(harness::escaped(file_content(folder + "/output")), "");
        std::filesystem::remove_all(folder);
    }
}

TEST(ntable_terminal, a_small_window_wraps_at_its_edge_and_scrolls_at_its_bottom) {
    REQUIRE_TOOL("tmux");
    const struct {
        const char* name;
        int columns, rows;
        std::vector<std::string> keys;
        std::vector<std::string> screen;
        cell cursor;
    } table[] = {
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
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        tmux_pane pane(row.columns, row.rows, ntable);
        ASSERT_TRUE(pane.wait_for_prompt());
        ntable_tests::play(pane, row.keys);
        EXPECT_EQ(pane.wait_for_exit(), 0);
        EXPECT_EQ(shown(pane.screen()), shown(whole_screen(row.screen, row.rows)));
        EXPECT_EQ(pane.cursor(), row.cursor);
    }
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
        ntable_tests::play(pane, row.before);
        ASSERT_TRUE(pane.resize(row.new_columns, row.new_rows));
        ntable_tests::play(pane, row.after);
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
    ntable_tests::play(pane, {"7", "@Enter"});
    EXPECT_EQ(pane.wait_for_exit(), 0);
    EXPECT_EQ(harness::escaped(pane.screen_with_attributes()),
              harness::escaped("N=7\n24\n" + std::string(23, '\n')));
}

// The terminal's settings are those of before the run on every way out; while the program runs
// they are its own.
TEST(ntable_terminal, the_terminal_settings_are_put_back_on_every_way_out) {
    REQUIRE_TOOL("tmux");
    REQUIRE_TOOL("stty");
    const struct {
        const char* name;
        std::vector<std::string> keys;
        int signal;  // sent from outside, or 0
        int status;
    } table[] = {
        {"normal end", {"7", "@Enter"}, 0, 0},
        {"run-time error", {"abc", "@Enter"}, 0, 106},
        {"Ctrl-Break", {"1", "=1,4", "@C-\\"}, 0, 255},
        {"SIGINT", {}, SIGINT, 255},
        {"SIGTERM", {}, SIGTERM, 128 + SIGTERM},
        {"SIGHUP", {}, SIGHUP, 128 + SIGHUP},
        {"SIGSEGV", {}, SIGSEGV, 128 + SIGSEGV},
        {"SIGBUS", {}, SIGBUS, 128 + SIGBUS},
        {"SIGILL", {}, SIGILL, 128 + SIGILL},
        {"SIGABRT", {}, SIGABRT, 128 + SIGABRT},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        tmux_pane pane(80, 25, ntable);
        ASSERT_TRUE(pane.wait_for_prompt());
        EXPECT_NE(pane.settings_now(), pane.settings_before());
        ntable_tests::play(pane, row.keys);
        if (row.signal != 0) kill(pane.program_pid(), row.signal);
        EXPECT_EQ(pane.wait_for_exit(), row.status);
        EXPECT_EQ(pane.settings_after(), pane.settings_before());
    }
}

}  // namespace
