// The table of screens that ntable leaves after typed keys (screens.tsv), read for every system's
// screen tests: the keys, the expected top rows, the cursor and the exit status of each case.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace ntable_tests {

struct table_key {
    enum kind { characters, named, wait } what;
    std::string text;  // the characters, or the key's name ("Enter", "Break")
    int row = 0;       // of a wait for the cursor
    int column = 0;
};

struct screen_case {
    std::string name;
    std::vector<table_key> keys;
    std::vector<std::string> rows;  // the top rows, "{place}" left in for a report's place
    int row = 0;                    // the cursor at the end
    int column = 0;
    int status = 0;
};

// The cases of screens.tsv; a malformed line throws, naming it.
std::vector<screen_case> screen_table();

// The case as a window of `rows` rows shows it: each line end that the cursor makes below the
// window's bottom scrolls it up a row, so its rows are those of the 25-row screen from row
// (cursor row - rows + 1) on, and the cursor and the waits stand no lower than its last row. (The
// cursor of no case moves up a row.)
screen_case on_window_of(const screen_case& c, int rows);

// The word that interrupt 16h function 00h returns for a named key of the table (its scan code in
// the high byte, its character code or 0 in the low byte; the grey keys give E0h there), for the
// runners that put keys into the BIOS keyboard buffer. "Break" has none: Ctrl-Break is raised,
// not queued. An unknown name throws.
uint16_t bios_word(const std::string& name);

// The words of a case's keys, in order, for the runners that put keys into the BIOS keyboard
// buffer: a character with scan code 0 (the line input looks at the character code alone), a
// named key as bios_word says, Ctrl-Break as `break_word` (the runner's own mark, since it
// raises Ctrl-Break); the waits are left out, as such a runner hands each key over when the
// program asks for it.
std::vector<uint16_t> bios_words(const std::vector<table_key>& keys, uint16_t break_word);

// Whether a shown row is the expected one, a report's place in it taken for "{place}".
bool row_matches(const std::string& expected, const std::string& shown);

}  // namespace ntable_tests
