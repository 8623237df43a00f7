// The Windows console's keys: its key events as the line input takes them, and what the line
// editor makes of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "programs/ntable/line_editor.h"
#include "programs/ntable/windows/console_keys.h"

namespace {

using screen::key_kind;

constexpr uint16_t alt = 0x12;  // the virtual key codes of Windows
constexpr uint16_t shift = 0x10;
constexpr uint16_t left_arrow = 0x25;
constexpr uint16_t f1 = 0x70;
// The keypad digits follow one another from 0x60, so the bare 0x64 in the typed events below is
// the keypad's 4.
constexpr uint16_t numpad_2 = 0x62;

TEST(ntable_console_keys, a_key_event_is_a_key_or_none) {
    const struct {
        const char* name;
        screen::console_key_event event;
        bool is_key;
        key_kind kind;
        uint8_t code;
    } table[] = {
        {"digit 7 going down", {true, '7', u'7'}, true, key_kind::character, '7'},
        {"digit 7 going up is no key", {false, '7', u'7'}, false, key_kind::no_code, 0},
        {"Enter", {true, 0x0D, 13}, true, key_kind::enter, 0},
        {"Backspace", {true, 0x08, 8}, true, key_kind::backspace, 0},
        {"Ctrl-C is a character, 3", {true, 'C', 3}, true, key_kind::character, 3},
        {"Escape is a character, 27", {true, 0x1B, 27}, true, key_kind::character, 27},
        {"Ctrl-Backspace is a character, 127", {true, 0x08, 127}, true, key_kind::character, 127},
        {"the left arrow has no code", {true, left_arrow, 0}, true, key_kind::no_code, 0},
        {"F1 has no code", {true, f1, 0}, true, key_kind::no_code, 0},
        {"Shift alone has no code", {true, shift, 0}, true, key_kind::no_code, 0},
        {"a keypad digit while Alt is held has no code", {true, numpad_2, 0}, true, key_kind::no_code, 0},
        {"e acute is code 130", {true, 'E', u'\u00E9'}, true, key_kind::character, 130},
        {"a box corner is code 218", {true, 0, u'\u250C'}, true, key_kind::character, 218},
        {"the white face is code 1", {true, 0, u'\u263A'}, true, key_kind::character, 1},
        {"the no-break space is code 255", {true, 0, u'\u00A0'}, true, key_kind::character, 255},
        {"a character with no code is ?", {true, 0, u'\u20AC'}, true, key_kind::character, '?'},
        {"the first half of a character beyond 16 bits is passed over", {true, 0, 0xD83D}, false,
         key_kind::no_code, 0},
        {"its second half is ?", {true, 0, 0xDE00}, true, key_kind::character, '?'},
        {"D7FFh, below the halves, is ?", {true, 0, 0xD7FF}, true, key_kind::character, '?'},
        {"D800h, the lowest first half, is passed over", {true, 0, 0xD800}, false, key_kind::no_code, 0},
        {"DBFFh, the highest first half, is passed over", {true, 0, 0xDBFF}, false, key_kind::no_code, 0},
        {"DC00h, the lowest second half, is ?", {true, 0, 0xDC00}, true, key_kind::character, '?'},
        {"Alt going up with the character composed on the keypad", {false, alt, u'\u03B1'}, true,
         key_kind::character, 224},
        {"Alt going up with an ASCII character composed", {false, alt, u'A'}, true, key_kind::character, 'A'},
        {"Alt going up with no character is no key", {false, alt, 0}, false, key_kind::no_code, 0},
        {"Alt going down has no code", {true, alt, 0}, true, key_kind::no_code, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        screen::key k = {key_kind::no_code, 0};
        ASSERT_EQ(screen::console_key(row.event, k), row.is_key);
        if (!row.is_key) continue;
        EXPECT_EQ(k.kind, row.kind);
        EXPECT_EQ(k.code, row.code);
    }
}

// Typed in the console, events as they arrive: arrows and Shift ignored, Alt with 2-2-4 on the
// keypad taken at Alt's release as character 224, the key-up events passing by, Ctrl-C ignored.
TEST(ntable_console_keys, the_line_editor_takes_the_console_keys) {
    // The arrow gives nothing and 7 is taken. Alt and the keypad's 2, 2 and 4 carry no character
    // of their own; Alt's release brings U+03B1, which is 224 (E0h). Shift and Ctrl-C add nothing,
    // and Enter ends the line.
    const screen::console_key_event typed[] = {
        {true, left_arrow, 0}, {false, left_arrow, 0}, {true, '7', u'7'}, {false, '7', u'7'},
        {true, alt, 0},        {true, numpad_2, 0},    {false, numpad_2, 0}, {true, numpad_2, 0},
        {true, 0x64, 0},       {false, alt, u'\u03B1'}, {true, shift, 0},   {true, 'C', 3},
        {true, 0x0D, 13},
    };
    uint8_t buffer[128];
    screen::typed_line line = {buffer, 0};
    screen::window w = {80, 25, 1, 3};
    screen::changes echo = {};
    screen::line_state state = screen::line_state::open;
    for (const auto& event : typed) {
        // Runs for each event, also those that turn out to be no key, so nothing before Enter may
        // end the line.
        ASSERT_EQ(state, screen::line_state::open);
        screen::key k;
        // An event that is no key never reaches the editor; k is uninitialized before the call and
        // is read only when the call returns true.
        if (!screen::console_key(event, k)) continue;
        // Each key starts with an empty list of changes; what the editor puts in it is not checked
        // here.
        echo.count = 0;
        state = screen::take_key(line, k, w, echo);
    }
    EXPECT_EQ(state, screen::line_state::ended);
    // The same four bytes that the BIOS keyboard's test expects: both keyboards must lead to the
    // same line for 7 and character 224.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), line.length), "7\xE0\r\n");
}

// The console of the wait-for-key tests: the events that its reads bring in turn (none where a
// read brings no event), Ctrl-Break noted before the first wait or ending the wait after the
// events, and the calls made.
struct scripted_console {
    std::vector<std::optional<screen::console_event>> reads;
    bool break_noted = false;
    size_t next = 0;
    int waits = 0;
};
scripted_console script;

const screen::console_input scripted_input = {
    [] { return script.break_noted; },
    [] {
        ++script.waits;
        return script.next < script.reads.size();  // past the events: Ctrl-Break ends the wait
    },
    [](screen::console_event& event) {
        const std::optional<screen::console_event> read = script.reads[script.next++];
        if (read) event = *read;
        return read.has_value();
    },
};

screen::console_event key_down(uint16_t virtual_key, uint16_t character, uint16_t repeats = 1) {
    return {true, {true, virtual_key, character}, repeats};
}
screen::console_event key_up(uint16_t virtual_key, uint16_t character) {
    return {true, {false, virtual_key, character}, 1};
}
constexpr screen::console_event focus_event = {false, {false, 0, 0}, 0};

// The keys that the wait hands out until it reports Ctrl-Break (or the line ends), as the line
// editor takes them, and the console's calls: every read preceded by a wait of its own.
TEST(ntable_console_keys, the_wait_for_a_key_reads_the_console_event_by_event) {
    const std::optional<screen::console_event> none;
    const struct {
        const char* name;
        std::vector<std::optional<screen::console_event>> reads;
        bool break_noted;
        std::string line;  // the typed line, with CR LF once ended
        size_t events_read;
        int waits;  // one before each read, and the one that Ctrl-Break ends
    } table[] = {
        {"reads that bring no event are waited again",
         {none, key_down('6', u'6'), none, none, key_up('6', u'6'), none, key_down(0x0D, 13)}, false, "6\r\n", 7, 7},
        {"events other than keys are passed over", {focus_event, key_down('7', u'7'), focus_event, key_down(0x0D, 13)},
         false, "7\r\n", 4, 4},
        {"a held key's repeats are keys", {key_down('4', u'4', 3), key_down(0x0D, 13)}, false, "444\r\n", 2, 2},
        {"Ctrl-Break ends a wait after reads that bring nothing", {none, key_down('5', u'5'), none}, false, "5", 3, 4},
        {"a noted Ctrl-Break ends the wait before the keys behind it are read",
         {key_down('8', u'8'), key_down(0x0D, 13)}, true, "", 0, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        script = {row.reads, row.break_noted};
        uint8_t buffer[128];
        screen::typed_line line = {buffer, 0};
        screen::window w = {80, 25, 1, 3};
        screen::changes echo = {};
        screen::held_repeats repeats = {};
        screen::key k;
        while (screen::next_console_key(scripted_input, repeats, k)) {
            echo.count = 0;
            if (screen::take_key(line, k, w, echo) == screen::line_state::ended) break;
        }
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), line.length), row.line);
        EXPECT_EQ(script.next, row.events_read);
        EXPECT_EQ(script.waits, row.waits);
    }
}

}  // namespace
