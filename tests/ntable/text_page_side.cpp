// The screen layer's system side of the BIOS text screen with the BIOS left out, for a test-only
// build of ntable (ntable_on_text_page): the cell drawing on a text page in memory, and the words
// that interrupt 16h function 00h would return, taken from standard input (which the screen layer
// never reads) and turned into keys by bios_key, as the DOS side does.
//
// Standard input: the key words as hexadecimal numbers separated by blanks; "!" is Ctrl-Break,
// raised as the BIOS raises it: the keyboard buffer emptied, the flag set (interrupt 1Bh), the key
// 0000h queued. The page starts as 80 by 25 cells of "x" in attribute 47h, with the cursor on a cell
// in 1Eh at row 10, column 20 (from 0), so the text attribute is 1Eh.
// Standard error, at the close of standard output (every way through the exit path): the rows of
// the page as UTF-8 text, trailing blanks left off, then "cursor R,C" (from 1), then the number of
// cells not in the text attribute and of faults of the video operations.
#include <unistd.h>

#include "programs/ntable/cell_drawing.h"
#include "programs/ntable/dos/bios_keys.h"
#include "programs/ntable/screen_system.h"
#include "tests/ntable/fake_video.h"

namespace screen::system {
namespace {

using ntable_tests::page;

constexpr uint8_t page_attribute = 0x47;
constexpr uint8_t attribute_at_cursor = 0x1E;

char typed[4096];  // standard input: the key words
int typed_length;
int next_typed;
uint16_t queued_key;  // put in the buffer by Ctrl-Break
bool key_queued;
volatile bool break_flag;
uint8_t text_attribute;

void write_text(const char* text, int length) {
    while (length > 0) {
        ssize_t written = write(2, text, static_cast<size_t>(length));
        if (written <= 0) return;
        text += written;
        length -= static_cast<int>(written);
    }
}

void write_number(int value) {
    char digits[12];
    int at = sizeof digits;
    do digits[--at] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    write_text(digits + at, static_cast<int>(sizeof digits) - at);
}

void skip_blanks() {
    while (next_typed < typed_length && (typed[next_typed] == ' ' || typed[next_typed] == '\n')) ++next_typed;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The next word in the keyboard buffer, as function 00h takes it; false when the test's key words
// ran out (the program would wait for ever) or the next is no word.
bool take_word(uint16_t& word) {
    if (key_queued) {
        key_queued = false;
        word = queued_key;
        return true;
    }
    skip_blanks();
    const int start = next_typed;
    word = 0;
    for (int digit; next_typed < typed_length && (digit = hex_digit(typed[next_typed])) >= 0; ++next_typed)
        word = static_cast<uint16_t>(word << 4 | digit);
    return next_typed != start;  // else no word, or something that is none
}

// Ctrl-Break as the BIOS raises it, when the program asks for the key after the ones before it:
// the buffer, which holds nothing more then, is emptied; the flag is set as the handler of
// interrupt 1Bh does; the key 0000h is queued.
void raise_break() {
    ++next_typed;
    break_flag = true;
    queued_key = 0x0000;
    key_queued = true;
}

}  // namespace

bool open_screen() {
    ssize_t got;
    while (typed_length < static_cast<int>(sizeof typed) &&
           (got = read(0, typed + typed_length, sizeof typed - static_cast<size_t>(typed_length))) > 0)
        typed_length += static_cast<int>(got);
    page.fill(80, 25, 'x', page_attribute);
    page.at(10, 20) = static_cast<uint16_t>('x' | attribute_at_cursor << 8);
    page.cursor_row = 10;
    page.cursor_column = 20;
    return true;
}

void start_watching() { text_attribute = static_cast<uint8_t>(page.at(page.cursor_row, page.cursor_column) >> 8); }

size screen_size() { return {static_cast<uint16_t>(page.columns), static_cast<uint16_t>(page.rows)}; }

bool take_size_change() { return false; }

bool take_break_notice() {
    bool noticed = break_flag;
    break_flag = false;
    return noticed;
}

bool wait_for_key(key& taken) {
    for (;;) {
        if (break_flag) return false;
        skip_blanks();
        if (!key_queued && next_typed < typed_length && typed[next_typed] == '!') {
            raise_break();
            continue;
        }
        uint16_t word = 0;
        if (!take_word(word)) {
            write_text("no key word left\n", 17);
            _exit(99);
        }
        taken = bios_key(word);
        return true;
    }
}

void discard_typed_keys() { key_queued = false; }

void draw(const changes& c) { cells::draw(c, text_attribute); }

void show_drawn() {}

void end_screen() {
    char text[ntable_tests::fake_page::most_columns * 3 + 1];
    for (int row = 0; row < page.rows; ++row) {
        int length = page.row_text(row, text);
        text[length++] = '\n';
        write_text(text, length);
    }
    int other_attributes = 0;
    for (int i = 0; i < page.columns * page.rows; ++i)
        if (page.cells[i] >> 8 != text_attribute) ++other_attributes;
    write_text("cursor ", 7);
    write_number(page.cursor_row + 1);
    write_text(",", 1);
    write_number(page.cursor_column + 1);
    write_text("\nother attributes ", 18);
    write_number(other_attributes);
    write_text("\nfaults ", 8);
    write_number(page.faults);
    write_text("\n", 1);
}

}  // namespace screen::system
