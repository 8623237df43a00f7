// ntable.exe of both Windows builds in a Windows console under Wine: the shared screens
// (screens.tsv) on 25 rows and on two, the attribute found under the cursor in every cell, windows
// of other sizes and a buffer taller than its window, Ctrl-Break at chosen moments, the report of
// an invalid number, redirected standard streams, the console's modes back on every way out, the
// caller's Wine prefix left aside, and no console at all.
//
// The console runner (tests/harness/windows_tools/console_runner.cpp) gives the program a pseudo console of
// its own, so no terminal is involved: it puts the keys into the console's input as key events
// once the program has set its input mode, and reads the cells, attributes, cursor and modes back
// through the console's calls after the program ends. Ctrl-C in the table is such a key event: with
// processed input off (the program's mode) the console hands it on as key 3, as Windows does for a
// typed Ctrl-C. Ctrl-Break in the table is CTRL_C_EVENT raised by the runner once the keys before
// it are taken: Wine raises no CTRL_BREAK_EVENT (GenerateConsoleCtrlEvent fails for it), and the
// program takes both events alike. CTRL_BREAK_EVENT itself reaches the program while the runner
// holds it: the runner starts the system's control routine in it, as Windows does for a control
// event, at the moment the test chooses.
//
// What Wine cannot show here: a change of size made by the terminal around a console, which Wine's
// console host makes known by no buffer-size event: the change of size here is the console
// window's own (SetConsoleWindowInfo and the buffer's size).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/dos_report.h"
#include "tests/harness/wine_runs.h"
#include "tests/ntable/screen_table.h"

namespace {

using wine::windows_build;

// The console as the runner found it after the run.
struct console_report {
    std::vector<std::string> notes;  // the runner's waits that were not met
    int status = -1;
    int columns = 0, rows = 0, cursor_row = 0, cursor_column = 0;
    int window_top = -1;  // the buffer's row at the window's top
    int outside = -1;     // the cells outside the window changed, on a filled screen
    std::string input_modes, output_modes, cursor_shapes;  // before and after
    std::string output;                                    // the output file, in hexadecimal
    std::vector<std::string> text;                         // each row, trailing blanks left off
    std::vector<std::string> attributes;                   // each row's, two digits a cell

    // The cells in another attribute than `attribute`.
    int cells_not_in(const std::string& attribute) const {
        int other = 0;
        for (const auto& row : attributes)
            for (size_t at = 0; at + 1 < row.size(); at += 2) other += row.compare(at, 2, attribute) != 0;
        return other;
    }
};

console_report read_report(const std::string& bytes) {
    console_report report;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        const std::string item = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::istringstream words(rest);
        if (item == "unmet") report.notes.push_back(line);
        else if (item == "status") words >> report.status;
        else if (item == "window") words >> report.columns >> report.rows;
        else if (item == "window-top") words >> report.window_top;
        else if (item == "outside") words >> report.outside;
        else if (item == "cursor") words >> report.cursor_row >> report.cursor_column;
        else if (item == "input-mode") report.input_modes = rest;
        else if (item == "output-mode") report.output_modes = rest;
        else if (item == "cursor-shape") report.cursor_shapes = rest;
        else if (item == "output") report.output = rest;
        else if (item == "row") report.text.push_back(rest.substr(0, rest.find_last_not_of(' ') + 1));
        else if (item == "attributes") report.attributes.push_back(rest);
    }
    return report;
}

// The keys of a case of the shared table as the runner takes them: its own form again.
std::string runner_keys(const std::vector<ntable_tests::table_key>& keys) {
    std::string text;
    for (const auto& k : keys) {
        switch (k.what) {
            case ntable_tests::table_key::characters: text += k.text; break;
            case ntable_tests::table_key::named: text += "{" + k.text + "}"; break;
            case ntable_tests::table_key::wait:
                text += "{=" + std::to_string(k.row) + "," + std::to_string(k.column) + "}";
                break;
        }
    }
    return text;
}

// Every cell "x" in 47h beforehand and the cursor on a cell in 9Eh: the text attribute is 9Eh,
// bit 7 a bright background here (on DOS the blinking bit, left off there). The console's own
// text attribute, in which it shows what is written to it as a stream, is 2Ah then.
const std::string filled = "fill:47:9E";
const std::string found_under_cursor = "9E";
const std::string console_text_attribute = "2A";

struct console_run {
    int columns = 80, rows = 25;
    std::string screen = filled;
    std::string streams = "console";  // or output (to a file), input (from a file)
    std::string keys;
};

// ntable under the console runner, with the runner's words. A console or process that Wine did
// not make (the runner's status 2, now and then on a busy machine) is said on the test's standard
// error and made once more; a second such end is the result.
harness::run_result run_under_console_runner(const windows_build& build, const std::vector<std::string>& words,
                                             const std::string& input = "") {
    harness::run_options options = wine::under_wine(build);
    options.launcher.push_back(wine::windows_fixture(build, "console_runner"));
    options.launcher.insert(options.launcher.end(), words.begin(), words.end());
    options.stdin_bytes = input;
    const std::string ntable = wine::windows_path(wine::windows_program(build, "ntable"));
    harness::run_result result = wine::run(ntable, options);
    if (result.status != 2) return result;
    fprintf(stderr, "%s: once more\n", result.err.c_str());
    return wine::run(ntable, options);
}

console_report run_in_console(const windows_build& build, const console_run& run) {
    const harness::run_result result = run_under_console_runner(
        build, {"screen", std::to_string(run.columns), std::to_string(run.rows), run.screen, run.streams, run.keys});
    EXPECT_EQ(result.status, 0) << "the runner: " << result.err;
    EXPECT_EQ(result.err, "");
    return read_report(result.out);
}

std::string shown(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += "|" + row + "|\n";
    return text;
}

// The rows of a window of `rows` rows: those given, every other blank.
std::vector<std::string> whole_window(std::vector<std::string> top, int rows) {
    top.resize(static_cast<size_t>(rows));
    return top;
}

// Every way out: the runner met each wait, and the console's input mode, output mode and cursor
// shape are those of before the run.
void expect_console_put_back(const console_report& r) {
    EXPECT_EQ(r.notes, std::vector<std::string>{});
    auto same_twice = [](const std::string& before_after) {
        const size_t space = before_after.find(' ');
        return space != std::string::npos && before_after.substr(0, space) == before_after.substr(space + 1);
    };
    EXPECT_TRUE(same_twice(r.input_modes)) << "input mode before, after: " << r.input_modes;
    EXPECT_TRUE(same_twice(r.output_modes)) << "output mode before, after: " << r.output_modes;
    EXPECT_TRUE(same_twice(r.cursor_shapes)) << "cursor shape before, after: " << r.cursor_shapes;
}

// How a run ended: its status, the window's text, where the cursor stands, and the console put
// back as it was.
void expect_run(const console_report& r, int status, const std::vector<std::string>& text, int cursor_row,
                int cursor_column) {
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(shown(r.text), shown(text));
    EXPECT_EQ(r.cursor_row, cursor_row);
    EXPECT_EQ(r.cursor_column, cursor_column);
    expect_console_put_back(r);
}

std::string enters(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += "{Enter}";
    return keys;
}

#define REQUIRE_NTABLE_UNDER_WINE(build)                               \
    do {                                                               \
        REQUIRE_TOOL(wine::windows_fixture(build, "console_runner"));    \
        REQUIRE_WINE_AND(build, wine::windows_program(build, "ntable")); \
    } while (0)

class ntable_under_wine : public testing::TestWithParam<windows_build> {};

INSTANTIATE_TEST_SUITE_P(windows, ntable_under_wine, testing::Values(wine::i686, wine::x86_64),
                         [](const auto& info) { return std::string(info.param.name); });

// A case of the shared table on a window of `rows` rows: every cell in the attribute found under
// the cursor, the console put back.
void expect_shared_screen(const windows_build& build, const ntable_tests::screen_case& table_row, int rows) {
    const ntable_tests::screen_case row = ntable_tests::on_window_of(table_row, rows);
    // Once the prompt stands, as the terminal tests begin: Ctrl-Break while waiting comes in the
    // wait for a key.
    const console_report r = run_in_console(build, {.rows = rows, .keys = "{=1,3}" + runner_keys(row.keys)});
    ASSERT_EQ(r.columns, 80);
    ASSERT_EQ(r.rows, rows);
    std::vector<std::string> expected = whole_window(row.rows, rows);
    // A report's place stands as shown where the row matches, so that only the rows that differ
    // show in a failure.
    for (size_t i = 0; i < expected.size() && i < r.text.size(); ++i)
        if (ntable_tests::row_matches(expected[i], r.text[i])) expected[i] = r.text[i];
    expect_run(r, row.status, expected, row.row, row.column);
    // A report is written to standard output once the screen is put back: the console shows it in
    // its own text attribute, and the row that its line end brings in when it scrolls the window.
    int report_cells = 0;
    if (row.status == 106 && row.row >= 2 && r.text.size() >= static_cast<size_t>(row.row)) {
        const size_t report_row = static_cast<size_t>(row.row - 2);
        report_cells = static_cast<int>(r.text[report_row].size());
        std::string in_text_attribute;
        for (int i = 0; i < report_cells; ++i) in_text_attribute += console_text_attribute;
        EXPECT_EQ(r.attributes[report_row].substr(0, in_text_attribute.size()), in_text_attribute);
        if (table_row.row > rows) report_cells += r.columns;
    }
    EXPECT_EQ(r.cells_not_in(found_under_cursor), report_cells) << "cells not in " << found_under_cursor << "h";
}

// The shared screens on the table's 25 rows, and on a window of two, where each line end on the
// last row scrolls the window.
TEST_P(ntable_under_wine, the_screens_of_the_shared_table) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    for (const int rows : {25, 2}) {
        for (const auto& row : ntable_tests::screen_table()) {
            SCOPED_TRACE(row.name + " on " + std::to_string(rows) + " rows");
            expect_shared_screen(build, row, rows);
        }
    }
}

// On the console as Wine's host makes it (blanks in 07h, the cursor at the top-left cell).
TEST_P(ntable_under_wine, seven_and_enter_on_the_console_as_it_was) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const console_report r = run_in_console(build, {.screen = "as-is", .keys = "7{Enter}"});
    expect_run(r, 0, whole_window({"N=7", "24"}, 25), 3, 1);
    EXPECT_EQ(r.cells_not_in("07"), 0);
}

// The window is the console's: the typed line wraps at its right edge, and an Enter on its last
// row scrolls it up, the new bottom row blank in the text attribute.
TEST_P(ntable_under_wine, the_window_wraps_at_its_edge_and_scrolls_at_its_bottom) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const struct {
        const char* name;
        int columns, rows;
        std::string keys;
        std::vector<std::pair<int, std::string>> shown;  // row (from 1), text; every other blank
        int cursor_row;
    } table[] = {
        {"40 by 25, the line past the right edge", 40, 25, std::string(39, ' ') + "7{Enter}",
         {{1, "N="}, {2, " 7"}, {3, "24"}}, 4},
        {"80 by 25, Enter down to the last row", 80, 25, enters(24) + "7{Enter}", {{23, "7"}, {24, "24"}}, 25},
        {"80 by 50, Enter down to the last row", 80, 50, enters(49) + "7{Enter}", {{48, "7"}, {49, "24"}}, 50},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const console_report r = run_in_console(build, {.columns = row.columns, .rows = row.rows, .keys = row.keys});
        ASSERT_EQ(r.columns, row.columns);
        ASSERT_EQ(r.rows, row.rows);
        std::vector<std::string> expected(static_cast<size_t>(row.rows));
        for (const auto& [at, text] : row.shown) expected[static_cast<size_t>(at - 1)] = text;
        expect_run(r, 0, expected, row.cursor_row, 1);
        EXPECT_EQ(r.cells_not_in(found_under_cursor), 0);
    }
}

// The window is the buffer's visible part: on a buffer three times the window's height, the window
// over its middle (as a Windows console stands once its buffer has scrolled), the program draws
// and scrolls within the window, and the window and the cells outside it stay as they were.
TEST_P(ntable_under_wine, a_buffer_taller_than_its_window) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const struct {
        const char* name;
        std::string keys;
        std::vector<std::pair<int, std::string>> shown;  // row (from 1), text; every other blank
        int cursor_row;
    } table[] = {
        {"7 and Enter", "7{Enter}", {{1, "N=7"}, {2, "24"}}, 3},
        {"Enter down to the last row", enters(24) + "7{Enter}", {{23, "7"}, {24, "24"}}, 25},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const console_report r = run_in_console(build, {.screen = "tall:47:9E", .keys = row.keys});
        EXPECT_EQ(r.window_top, 25);
        EXPECT_EQ(r.outside, 0) << "cells changed outside the window";
        std::vector<std::string> expected(25);
        for (const auto& [at, text] : row.shown) expected[static_cast<size_t>(at - 1)] = text;
        expect_run(r, 0, expected, row.cursor_row, 1);
        EXPECT_EQ(r.cells_not_in(found_under_cursor), 0);
    }
}

// Ctrl-Break at a moment of the test's choosing: the runner holds the program ({Hold}) while it
// queues keys and hands it CTRL_BREAK_EVENT as Windows does (a thread at the system's control
// routine), then lets it go ({Go}); a wait for the cursor while held lets it run step by step up
// to there. Noted while the answer is written (after Enter), Ctrl-Break comes after the answer;
// noted before the wait for a key, it ends the wait, and the keys queued behind it are discarded.
TEST_P(ntable_under_wine, ctrl_break_at_a_chosen_moment) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const struct {
        const char* name;
        std::string keys;
        std::vector<std::string> shown;
        int cursor_row;
    } table[] = {
        {"while waiting", "{=1,3}{Hold}{Break}{Go}", {"N=^C"}, 2},
        {"with keys queued behind it", "7{=1,4}{Hold}{Break}8{Enter}{Go}", {"N=7^C"}, 2},
        {"while the answer is written", "7{=1,4}{Hold}{Enter}{=2,1}{Break}{Go}", {"N=7", "24", "^C"}, 4},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const console_report r = run_in_console(build, {.keys = row.keys});
        expect_run(r, 255, whole_window(row.shown, 25), row.cursor_row, 1);
        EXPECT_EQ(r.cells_not_in(found_under_cursor), 0);
    }
}

// A typed character beyond ASCII is its code page 437 code, echoed as the same glyph; one that
// the code page lacks is "?"; a code typed with Alt on the numeric keypad is taken at Alt's
// release, the keypad's digits under Alt (keys with no character) passed over.
TEST_P(ntable_under_wine, characters_beyond_ascii_are_their_code_page_437_codes) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const console_report r = run_in_console(build, {.keys = "7 {U+00E9}{U+2591} {Alt-224}{Alt-171} {U+20AC}{Enter}"});
    expect_run(r, 0, whole_window({"N=7 \u00E9\u2591 \u03B1\u00BD ?", "24"}, 25), 3, 1);
}

// A change of the window's size while the program waits is taken at the next key: the edge
// moves with it, the bottom too when only the rows change.
TEST_P(ntable_under_wine, a_change_of_size_while_waiting_moves_the_edge) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const struct {
        const char* name;
        int columns, rows;
        std::string keys;
        std::vector<std::string> shown;
        int new_rows, cursor_row;
    } table[] = {
        {"smaller: the edge comes closer", 80, 25, "{=1,3}{Size=40,10}" + std::string(38, ' ') + "{=2,1}7{Enter}",
         {"N=", "7", "24"}, 10, 4},
        {"larger: the edge goes farther", 40, 10, "7{=1,4}{Size=80,25}" + std::string(50, ' ') + "x{=1,55}{Enter}",
         {"N=7" + std::string(50, ' ') + "x", "24"}, 25, 3},
        {"fewer rows only: the bottom comes closer", 80, 25, "{=1,3}{Size=80,2}7{Enter}", {"24"}, 2, 2},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const console_report r = run_in_console(build, {.columns = row.columns, .rows = row.rows, .keys = row.keys});
        ASSERT_EQ(r.rows, row.new_rows);
        expect_run(r, 0, whole_window(row.shown, row.new_rows), row.cursor_row, 1);
    }
}

// The console is opened for itself: standard input from a file holding another number is never
// read (the typed 7 is answered), standard output to a file gets nothing of the dialogue, and a
// report goes to the file alone. (In a pseudo console the keys reach CONIN$ whatever standard
// input is; in Wine's console on a terminal a redirected standard input cuts them off.)
TEST_P(ntable_under_wine, redirected_standard_streams_get_nothing_of_the_dialogue) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const struct {
        const char* name;
        std::string streams, keys;
        std::vector<std::string> shown;
        int cursor_row, status;
    } table[] = {
        {"standard input from a file", "input", "7{Enter}", {"N=7", "24"}, 3, 0},
        {"standard output to a file", "output", "7{Enter}", {"N=7", "24"}, 3, 0},
        {"a report to the file", "output", "abc{Enter}", {"N=abc"}, 2, 106},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const console_report r = run_in_console(build, {.streams = row.streams, .keys = row.keys});
        expect_run(r, row.status, whole_window(row.shown, 25), row.cursor_row, 1);
        EXPECT_EQ(r.cells_not_in(found_under_cursor), 0);
        if (row.streams == "output") {
            std::string bytes;
            for (size_t at = 0; at + 1 < r.output.size(); at += 2)
                bytes += static_cast<char>(std::stoi(r.output.substr(at, 2), nullptr, 16));
            if (row.status == 106) {
                const dos_report::report report = dos_report::find(bytes);
                EXPECT_EQ(report.error, 106) << harness::escaped(bytes);
                EXPECT_EQ(report.before, "");
            } else {
                EXPECT_EQ(harness::escaped(bytes), "");
            }
        }
    }
}

// The Wine prefix is the tests' own, whatever the caller's environment names: a run's own entries
// replace the caller's of the same name.
TEST_P(ntable_under_wine, the_callers_wine_prefix_is_left_aside) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const char* callers = getenv("WINEPREFIX");
    const std::string kept = callers != nullptr ? callers : "";
    setenv("WINEPREFIX", "/dev/null/no-prefix", 1);  // a prefix that Wine can neither use nor make
    const console_report r = run_in_console(build, {.keys = "7{Enter}"});
    if (callers != nullptr) setenv("WINEPREFIX", kept.c_str(), 1);
    else unsetenv("WINEPREFIX");
    expect_run(r, 0, whole_window({"N=7", "24"}, 25), 3, 1);
}

// With no console at all (started detached), the program ends at start-up with run-time error 152,
// its report on standard output, as on Linux with no terminal.
TEST_P(ntable_under_wine, no_console_is_error_152) {
    const windows_build& build = GetParam();
    REQUIRE_NTABLE_UNDER_WINE(build);
    const harness::run_result result = run_under_console_runner(build, {"detached"}, "7\r\n");
    EXPECT_EQ(result.status, 152);
    const dos_report::report report = dos_report::find(result.out);
    EXPECT_EQ(report.error, 152) << harness::escaped(result.out);
    EXPECT_EQ(report.before, "");
    EXPECT_EQ(result.err, "");
}

}  // namespace
