// The BIOS keyboard's keys: the word of interrupt 16h function 00h as the line input takes it,
// and what the line editor makes of it.
#include <gtest/gtest.h>

#include "programs/ntable/dos/bios_keys.h"
#include "programs/ntable/line_editor.h"

namespace {

using screen::key_kind;

// The rows mark where the rule for E0h ends: with a scan code (4BE0h) it stands for a grey key
// without a code, with scan code 0 it is character 224, and E1h is a character even with a scan
// code.
TEST(ntable_bios_keys, the_word_of_function_00h_is_a_key) {
    const struct {
        const char* name;
        // Scan code in the high byte, character in the low: 0x0837 is scan code 08h and character
        // 37h, '7'. Enter and Ctrl-Enter share scan code 1Ch, so the low byte tells them apart.
        uint16_t ax;
        key_kind kind;
        // 0 for the kinds that carry no character; it is compared in those rows too.
        uint8_t code;
    } table[] = {
        {"digit 7", 0x0837, key_kind::character, '7'},
        {"blank", 0x3920, key_kind::character, ' '},
        {"Enter", 0x1C0D, key_kind::enter, 0},
        {"Backspace", 0x0E08, key_kind::backspace, 0},
        {"Ctrl-C is a character, 3", 0x2E03, key_kind::character, 3},
        {"Ctrl-Z is a character, 26", 0x2C1A, key_kind::character, 26},
        {"Tab is a character, 9", 0x0F09, key_kind::character, 9},
        {"Escape is a character, 27", 0x011B, key_kind::character, 27},
        {"Ctrl-Enter is a character, 10", 0x1C0A, key_kind::character, 10},
        {"F1 has no code", 0x3B00, key_kind::no_code, 0},
        {"left arrow on the keypad has no code", 0x4B00, key_kind::no_code, 0},
        {"the grey left arrow has no code", 0x4BE0, key_kind::no_code, 0},
        {"the grey Home has no code", 0x47E0, key_kind::no_code, 0},
        {"the key 0000h after Ctrl-Break has no code", 0x0000, key_kind::no_code, 0},
        {"Alt with 2-2-4: E0h with scan code 0 is character 224", 0x00E0, key_kind::character, 224},
        {"Alt with 1-2-8: a character with scan code 0", 0x0080, key_kind::character, 128},
        {"character 255", 0x00FF, key_kind::character, 255},
        {"E1h with a scan code is a character", 0x1EE1, key_kind::character, 0xE1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        screen::key k = screen::bios_key(row.ax);
        EXPECT_EQ(k.kind, row.kind);
        EXPECT_EQ(k.code, row.code);
    }
}

// Typed on the BIOS keyboard: the grey keys and function keys are ignored, character 224 is taken.
TEST(ntable_bios_keys, the_line_editor_takes_the_bios_keys) {
    // In order: grey arrow ignored, 7 taken, F1 ignored, 224 taken, Backspace removes it, 224
    // taken again, Ctrl-C ignored, Enter ends the line.
    const uint16_t typed[] = {0x4BE0, 0x0837, 0x3B00, 0x00E0, 0x0E08, 0x00E0, 0x2E03, 0x1C0D};
    uint8_t buffer[128];
    screen::typed_line line = {buffer, 0};
    screen::window w = {80, 25, 1, 3};
    screen::changes echo = {};
    screen::line_state state = screen::line_state::open;
    for (uint16_t ax : typed) {
        // Checked before each key, so only the last one, Enter, may end the line.
        ASSERT_EQ(state, screen::line_state::open);
        echo.count = 0;
        state = screen::take_key(line, screen::bios_key(ax), w, echo);
    }
    EXPECT_EQ(state, screen::line_state::ended);
    // The length counts the CR and LF that Enter adds, four bytes here; it also bounds the string,
    // so no terminator is needed.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), line.length), "7\xE0\r\n");
}

}  // namespace
