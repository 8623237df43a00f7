// The screen layer's system side on Windows: the console, opened as CONOUT$ and CONIN$ so that a
// redirection of the standard handles does not reach it. The model's changes are drawn at once by
// the cell drawing (cell_drawing.h), through the video operations below on the cells of the
// screen buffer's visible window, so there is nothing to show at the end of a write or a key. Keys
// are the console's key events (console_keys.h); Ctrl-Break is a console control event, which the
// shared control handler hands here.
#include <windows.h>

#include "console/common/windows/host_windows.h"
#include "programs/ntable/cell_drawing.h"
#include "programs/ntable/cp437.h"
#include "programs/ntable/screen_system.h"
#include "programs/ntable/video.h"
#include "programs/ntable/windows/console_keys.h"

namespace {

HANDLE screen_buffer;  // CONOUT$
HANDLE keyboard;       // CONIN$
SMALL_RECT visible;    // the visible window, as last taken
COORD cursor_at_start;  // where the text attribute is found
uint8_t text_attribute;

// What the run changes, recorded at the start and put back by end_screen.
DWORD recorded_input_mode;
DWORD recorded_output_mode;
CONSOLE_CURSOR_INFO recorded_cursor;
bool modes_recorded;

// The unhandled-exception filter that was there before this side's: the layer's, which reports a
// division fault and leaves any other fault to the system.
LPTOP_LEVEL_EXCEPTION_FILTER earlier_filter;

// Set by the control handler's thread: the flag, and the event that ends the wait for a key.
volatile LONG break_pressed;
HANDLE break_event;

// A key event stands for wRepeatCount keys: a held key's repeats wait here.
screen::held_repeats repeats;

// The input mode of the run: keys one by one, unechoed, Ctrl-C as a key, and key events rather
// than the terminal sequences of a console that would send them.
constexpr DWORD left_out_of_input =
    ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;

void on_break() {
    InterlockedExchange(&break_pressed, 1);
    SetEvent(break_event);
}

// A fault puts the console's modes back first, as the exit path would, since a fault that the
// layer leaves to the system ends the process without it.
LONG WINAPI on_fault(EXCEPTION_POINTERS* fault) {
    screen::system::end_screen();
    return earlier_filter != nullptr ? earlier_filter(fault) : EXCEPTION_CONTINUE_SEARCH;
}

bool read_window(SMALL_RECT& into) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen_buffer, &info)) return false;
    into = info.srWindow;
    return true;
}

COORD cell(uint16_t row, uint16_t column) {
    return {static_cast<SHORT>(visible.Left + column), static_cast<SHORT>(visible.Top + row)};
}

// The console cannot fail a wait or a read while it is there: it has gone. The process ends as
// Windows ends one whose console is closed.
[[noreturn]] void end_as_console_closed() { common::windows::exit_process(STATUS_CONTROL_C_EXIT); }

// The console's side of the wait for a key (console_keys.h).
bool break_noted() { return break_pressed != 0; }

bool wait_for_event() {
    HANDLE waited[] = {keyboard, break_event};
    const DWORD ended_by = WaitForMultipleObjects(2, waited, FALSE, INFINITE);
    if (ended_by == WAIT_OBJECT_0 + 1) return false;
    if (ended_by != WAIT_OBJECT_0) end_as_console_closed();
    return true;
}

bool read_event(screen::console_event& taken) {
    INPUT_RECORD event;
    DWORD got = 0;
    if (!ReadConsoleInputW(keyboard, &event, 1, &got)) end_as_console_closed();
    if (got == 0) return false;
    taken.is_key = event.EventType == KEY_EVENT;
    if (!taken.is_key) return true;
    const KEY_EVENT_RECORD& k = event.Event.KeyEvent;
    taken.key = {k.bKeyDown != 0, k.wVirtualKeyCode, k.uChar.UnicodeChar};
    taken.repeat_count = k.wRepeatCount;
    return true;
}

constexpr screen::console_input keyboard_input = {break_noted, wait_for_event, read_event};

}  // namespace

namespace screen::video {

void put_cell(uint16_t row, uint16_t column, uint8_t code, uint8_t attribute) {
    CHAR_INFO shown;
    shown.Char.UnicodeChar = static_cast<WCHAR>(glyph_of(code));
    shown.Attributes = attribute;
    const COORD at = cell(row, column);
    SMALL_RECT written = {at.X, at.Y, at.X, at.Y};
    WriteConsoleOutputW(screen_buffer, &shown, {1, 1}, {0, 0}, &written);
}

// The rows that stay move up within the rectangle; those that come in are filled with blanks.
void scroll_up(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t lines,
               uint8_t attribute) {
    const COORD top_left = cell(top, left);
    const COORD bottom_right = cell(bottom, right);
    if (lines != 0 && lines <= bottom - top) {
        const SMALL_RECT moved = {top_left.X, static_cast<SHORT>(top_left.Y + lines), bottom_right.X,
                                  bottom_right.Y};
        const SMALL_RECT rectangle = {top_left.X, top_left.Y, bottom_right.X, bottom_right.Y};
        CHAR_INFO blank;
        blank.Char.UnicodeChar = L' ';
        blank.Attributes = attribute;
        ScrollConsoleScreenBufferW(screen_buffer, &moved, &rectangle, top_left, &blank);
        return;
    }
    const DWORD width = static_cast<DWORD>(right - left + 1);
    for (COORD row = top_left; row.Y <= bottom_right.Y; ++row.Y) {
        DWORD filled;
        FillConsoleOutputCharacterW(screen_buffer, L' ', width, row, &filled);
        FillConsoleOutputAttribute(screen_buffer, attribute, width, row, &filled);
    }
}

void set_cursor(uint16_t row, uint16_t column) { SetConsoleCursorPosition(screen_buffer, cell(row, column)); }

}  // namespace screen::video

namespace screen::system {

// Without a console both opens fail; the modes, the cursor's shape, the window and the cursor's
// place are read here, which also tells that the handles are the console's.
bool open_screen() {
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    screen_buffer = CreateFileW(L"CONOUT$", access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    keyboard = CreateFileW(L"CONIN$", access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleMode(keyboard, &recorded_input_mode) ||
        !GetConsoleMode(screen_buffer, &recorded_output_mode) ||
        !GetConsoleCursorInfo(screen_buffer, &recorded_cursor) ||
        !GetConsoleScreenBufferInfo(screen_buffer, &info))
        return false;
    visible = info.srWindow;
    cursor_at_start = info.dwCursorPosition;
    return true;
}

// The cursor is shown for the typed line; the text attribute is the low 8 bits of the cell's
// attribute, bit 7 included (a bright background on Windows).
void start_watching() {
    break_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    common::windows::hand_interrupt_events_to(on_break);
    earlier_filter = SetUnhandledExceptionFilter(on_fault);
    modes_recorded = true;
    SetConsoleMode(keyboard, recorded_input_mode & ~left_out_of_input);
    CONSOLE_CURSOR_INFO shown = recorded_cursor;
    shown.bVisible = TRUE;
    SetConsoleCursorInfo(screen_buffer, &shown);
    WORD under_cursor = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(screen_buffer, &under_cursor, 1, cursor_at_start, &read);
    text_attribute = static_cast<uint8_t>(under_cursor);
}

size screen_size() {
    return {static_cast<uint16_t>(visible.Right - visible.Left + 1),
            static_cast<uint16_t>(visible.Bottom - visible.Top + 1)};
}

// The window is looked at as each write and key begins: a buffer-size event, or the window moved
// or resized by other means, is taken then.
bool take_size_change() {
    SMALL_RECT now;
    if (!read_window(now)) return false;
    const bool changed = now.Left != visible.Left || now.Top != visible.Top || now.Right != visible.Right ||
                         now.Bottom != visible.Bottom;
    visible = now;
    return changed;
}

bool take_break_notice() { return InterlockedExchange(&break_pressed, 0) != 0; }

bool wait_for_key(key& taken) { return next_console_key(keyboard_input, repeats, taken); }

void discard_typed_keys() {
    FlushConsoleInputBuffer(keyboard);
    repeats.left = 0;
}

void draw(const changes& c) { cells::draw(c, text_attribute); }

void show_drawn() {}

void end_screen() {
    if (!modes_recorded) return;
    SetConsoleMode(keyboard, recorded_input_mode);
    SetConsoleMode(screen_buffer, recorded_output_mode);
    SetConsoleCursorInfo(screen_buffer, &recorded_cursor);
}

}  // namespace screen::system
