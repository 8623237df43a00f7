// console_runner: runs a Windows program in a console of its own, types keys into it and reports
// the console as the program left it, for the Wine tests of the screen programs. The console is a
// pseudo console (CreatePseudoConsole), so no terminal is needed: Wine's console host keeps the
// cells, attributes, cursor and key queue, and the runner reads them through the console calls.
//
// Usage: console_runner screen COLUMNS ROWS SCREEN STREAMS KEYS PROGRAM [ARGUMENT...]
//        console_runner detached PROGRAM [ARGUMENT...]
//   screen    a console of COLUMNS by ROWS cells, prepared as SCREEN says:
//               as-is      the console as it starts
//               fill:AA:BB every cell "x" in attribute AAh, the cursor in the middle of the window
//                          on a cell in BBh, and the console's text attribute 2Ah (neither)
//               tall:AA:BB the same on a buffer of three times the window's rows, the window
//                          over its middle third (a console whose buffer has scrolled)
//             the program's standard streams as STREAMS says:
//               console    the console (input, output and error)
//               output     standard output a file, whose bytes the report gives
//               input      standard input a file holding "5\r\n"
//             the keys, once the program has changed the console's input mode (it has taken the
//             console by then): characters as they stand, {Name} a key by its name (Enter,
//             BSpace, Tab, Escape, Left, Up, Home, F1, F12, C-c, C-z), {Break} CTRL_C_EVENT once
//             every key before it is taken (Wine raises no CTRL_BREAK_EVENT), {=R,C} a wait until
//             the cursor stands at row R, column C of the window (from 1), {Size=C,R} the window
//             and buffer made C by R cells (a change of the console window's size), {U+XXXX} a
//             key that gives that character, {Alt-NNN} the code NNN typed on the numeric keypad
//             with Alt held (its character, in code page 437, comes with Alt's release).
//             {Hold} the program's main thread suspended once every key before it is taken, so
//             that it stands still while the keys after it are queued; while it is held, {=R,C}
//             lets it run in short steps until the cursor stands there, and {Break} hands it
//             CTRL_BREAK_EVENT as Windows hands a process a control event (a thread started in it
//             at the system's control routine, waited for until it ends); {Go} lets it run on,
//             as the end of the keys does.
//             The report, on standard output, one item a line:
//               status N             the program's exit code
//               window COLUMNS ROWS  the window after the run
//               cursor ROW COLUMN    within the window, from 1
//               input-mode BEFORE AFTER, output-mode BEFORE AFTER   the console's modes (hex)
//               cursor-shape BEFORE AFTER                           size,visible
//               window-top ROW       the buffer's row at the window's top (from 0)
//               outside N            on a filled screen, the cells outside the window that are
//                                    no longer "x" in AAh
//               output BYTES         what reached the output file, hexadecimal
//               row TEXT             each row of the window, its cells in UTF-8
//               attributes HEX       the attribute of each cell of the row before
//   detached  the program with no console at all (DETACHED_PROCESS), its standard streams the
//             runner's; the runner ends with its exit code.
// A failure of the runner's own is one line on standard error and status 1; a console or a
// process that Wine failed to make (ERROR_INTERNAL_ERROR, now and then on a busy machine) is status
// 2 instead, for the test to run the case once more. A wait that is not met within a minute ends
// the program and says so ("unmet ...").
// The pseudo console's calls are declared for Windows 10 1809 (NTDDI_WIN10_RS5) and later.
#define _WIN32_WINNT 0x0A00
#define NTDDI_VERSION 0x0A000006
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/harness/windows_tools/runner_support.h"

namespace {

constexpr int not_made = 2;

[[noreturn]] void fail_to_make(const char* what) {
    if (GetLastError() != ERROR_INTERNAL_ERROR) runner::fail(what);
    fprintf(stderr, "console_runner: Wine did not make %s\n", what);
    ExitProcess(not_made);
}

using runner::command_line;
using runner::fail;
using runner::inherited;
using runner::standard_handles;

void write_all(HANDLE to, const std::string& bytes) { runner::write_all(to, bytes.data(), bytes.size()); }

std::string read_all(HANDLE from) {
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    return bytes;
}

// The console host writes the screen's changes to the pseudo console's output as a terminal's
// escape sequences; nothing here reads them, but the pipe must not fill up.
DWORD WINAPI discard_output(void* pipe) {
    read_all(pipe);
    return 0;
}

// The outer half: the pseudo console, and the runner's inner half in it, whose report comes back
// over an inherited pipe.
int run_in_pseudo_console(int argc, char** argv) {
    const COORD size = {static_cast<SHORT>(atoi(argv[2])), static_cast<SHORT>(atoi(argv[3]))};
    HANDLE keys_reader, keys_writer, screen_reader, screen_writer, report_reader, report_writer;
    if (!CreatePipe(&keys_reader, &keys_writer, nullptr, 0) || !CreatePipe(&screen_reader, &screen_writer, nullptr, 0))
        fail("CreatePipe");
    HPCON console;
    if (FAILED(CreatePseudoConsole(size, keys_reader, screen_writer, 0, &console))) fail_to_make("the pseudo console");
    // Made after the console's host has started, which would hold its writing end open.
    if (!CreatePipe(&report_reader, &report_writer, &inherited, 0) ||
        !SetHandleInformation(report_reader, HANDLE_FLAG_INHERIT, 0))
        fail("CreatePipe");
    if (!CreateThread(nullptr, 0, discard_output, screen_reader, 0, nullptr)) fail("CreateThread");

    SIZE_T list_size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    std::vector<char> list_bytes(list_size);
    auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &list_size) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console,
                                   nullptr, nullptr))
        fail("UpdateProcThreadAttribute");
    STARTUPINFOEXA start = {};
    start.StartupInfo.cb = sizeof start;
    start.lpAttributeList = list;

    // console_runner inside REPORT-HANDLE SCREEN STREAMS KEYS PROGRAM...
    std::vector<std::string> words = {argv[0], "inside",
                                      std::to_string(reinterpret_cast<uintptr_t>(report_writer))};
    for (int i = 4; i < argc; ++i) words.push_back(argv[i]);
    std::vector<char*> pointers;
    for (auto& word : words) pointers.push_back(word.data());
    std::string line = command_line(static_cast<int>(pointers.size()), pointers.data());
    PROCESS_INFORMATION inner = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                        nullptr, &start.StartupInfo, &inner))
        fail_to_make("the runner in the console");
    CloseHandle(report_writer);
    const std::string report = read_all(report_reader);
    WaitForSingleObject(inner.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(inner.hProcess, &status);
    write_all(GetStdHandle(STD_OUTPUT_HANDLE), report);
    ClosePseudoConsole(console);
    return static_cast<int>(status);
}

HANDLE open_console(const wchar_t* name) {
    HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) fail("CreateFile of the console");
    return handle;
}

struct console_state {
    DWORD input_mode = 0, output_mode = 0;
    CONSOLE_CURSOR_INFO cursor_shape = {};
};

console_state state_of(HANDLE input, HANDLE output) {
    console_state state;
    if (!GetConsoleMode(input, &state.input_mode) || !GetConsoleMode(output, &state.output_mode) ||
        !GetConsoleCursorInfo(output, &state.cursor_shape))
        fail("reading the console's modes");
    return state;
}

CONSOLE_SCREEN_BUFFER_INFO buffer_info(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) fail("GetConsoleScreenBufferInfo");
    return info;
}

// The screen as SCREEN says; the text attribute is one that no cell has. The attribute of the
// filled cells, or -1 for the console as it starts.
int prepare_screen(HANDLE output, const std::string& screen) {
    unsigned fill = 0, under_cursor = 0;
    if (screen == "as-is") return -1;
    char shape[8] = "";
    if (sscanf(screen.c_str(), "%4[a-z]:%x:%x", shape, &fill, &under_cursor) != 3 ||
        (std::string(shape) != "fill" && std::string(shape) != "tall")) {
        fprintf(stderr, "console_runner: no screen \"%s\"\n", screen.c_str());
        ExitProcess(1);
    }
    if (std::string(shape) == "tall") {
        // Three times the window's rows, the window over the middle third.
        const SMALL_RECT window = buffer_info(output).srWindow;
        const SHORT rows = static_cast<SHORT>(window.Bottom - window.Top + 1);
        const SMALL_RECT middle = {window.Left, rows, window.Right, static_cast<SHORT>(2 * rows - 1)};
        if (!SetConsoleScreenBufferSize(output, {static_cast<SHORT>(window.Right - window.Left + 1),
                                                 static_cast<SHORT>(3 * rows)}) ||
            !SetConsoleWindowInfo(output, TRUE, &middle))
            fail("making the buffer taller than the window");
    }
    const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(output);
    const DWORD cells = static_cast<DWORD>(info.dwSize.X * info.dwSize.Y);
    DWORD done = 0;
    const COORD corner = {0, 0};
    const COORD middle = {static_cast<SHORT>(info.srWindow.Left + (info.srWindow.Right - info.srWindow.Left) / 2),
                          static_cast<SHORT>(info.srWindow.Top + (info.srWindow.Bottom - info.srWindow.Top) / 2)};
    if (!FillConsoleOutputCharacterW(output, L'x', cells, corner, &done) ||
        !FillConsoleOutputAttribute(output, static_cast<WORD>(fill), cells, corner, &done) ||
        !FillConsoleOutputAttribute(output, static_cast<WORD>(under_cursor), 1, middle, &done) ||
        !SetConsoleCursorPosition(output, middle) || !SetConsoleTextAttribute(output, 0x2A))
        fail("filling the screen");
    return static_cast<int>(fill);
}

// The cells of the buffer outside the window that are no longer "x" in the attribute `fill`.
int changed_outside_window(HANDLE output, int fill) {
    const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(output);
    std::vector<CHAR_INFO> cells(static_cast<size_t>(info.dwSize.X * info.dwSize.Y));
    SMALL_RECT whole = {0, 0, static_cast<SHORT>(info.dwSize.X - 1), static_cast<SHORT>(info.dwSize.Y - 1)};
    if (!ReadConsoleOutputW(output, cells.data(), info.dwSize, {0, 0}, &whole)) fail("ReadConsoleOutput");
    int changed = 0;
    for (SHORT row = 0; row < info.dwSize.Y; ++row) {
        for (SHORT column = 0; column < info.dwSize.X; ++column) {
            const bool inside = row >= info.srWindow.Top && row <= info.srWindow.Bottom &&
                                column >= info.srWindow.Left && column <= info.srWindow.Right;
            const CHAR_INFO& cell = cells[static_cast<size_t>(row * info.dwSize.X + column)];
            changed += !inside && (cell.Char.UnicodeChar != L'x' || (cell.Attributes & 0xFF) != fill);
        }
    }
    return changed;
}

// A temporary file for a standard stream of the program, holding bytes.
HANDLE stream_file(const char* bytes) {
    char folder[MAX_PATH], path[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "crn", 0, path)) fail("GetTempFileName");
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) fail("CreateFile of a stream file");
    write_all(file, bytes);
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    return file;
}

INPUT_RECORD key_record(bool down, WORD key, wchar_t character, DWORD control) {
    INPUT_RECORD record = {};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = key;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = control;
    return record;
}

// A key pressed and released; with Ctrl, inside Ctrl's own press and release.
void add_key(std::vector<INPUT_RECORD>& records, WORD key, wchar_t character, DWORD control = 0) {
    const bool ctrl = control & LEFT_CTRL_PRESSED;
    if (ctrl) records.push_back(key_record(true, VK_CONTROL, 0, LEFT_CTRL_PRESSED));
    records.push_back(key_record(true, key, character, control));
    records.push_back(key_record(false, key, character, control));
    if (ctrl) records.push_back(key_record(false, VK_CONTROL, 0, 0));
}

// The key of a typed character of the tests' keys (ASCII).
void add_character(std::vector<INPUT_RECORD>& records, char character) {
    WORD key = 0;
    if ((character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z')) key = character;
    else if (character >= 'a' && character <= 'z') key = static_cast<WORD>(character - 'a' + 'A');
    else if (character == ' ') key = VK_SPACE;
    else if (character == '-') key = VK_OEM_MINUS;
    add_key(records, key, static_cast<unsigned char>(character));
}

void add_named_key(std::vector<INPUT_RECORD>& records, const std::string& name) {
    static const struct {
        const char* name;
        WORD key;
        wchar_t character;
        DWORD control;
    } keys[] = {
        {"Enter", VK_RETURN, 13, 0},        {"BSpace", VK_BACK, 8, 0},
        {"Tab", VK_TAB, 9, 0},              {"Escape", VK_ESCAPE, 27, 0},
        {"Left", VK_LEFT, 0, ENHANCED_KEY}, {"Up", VK_UP, 0, ENHANCED_KEY},
        {"Home", VK_HOME, 0, ENHANCED_KEY}, {"F1", VK_F1, 0, 0},
        {"F12", VK_F12, 0, 0},              {"C-c", 'C', 3, LEFT_CTRL_PRESSED},
        {"C-z", 'Z', 26, LEFT_CTRL_PRESSED},
    };
    for (const auto& k : keys) {
        if (name == k.name) {
            add_key(records, k.key, k.character, k.control);
            return;
        }
    }
    fprintf(stderr, "console_runner: no key named \"%s\"\n", name.c_str());
    ExitProcess(1);
}

// Alt held, the digits on the numeric keypad, and the character of the code (code page 437) with
// Alt's key-up event, as the console gives it.
void add_alt_code(std::vector<INPUT_RECORD>& records, const std::string& digits, unsigned code) {
    records.push_back(key_record(true, VK_MENU, 0, LEFT_ALT_PRESSED));
    for (char digit : digits) {
        const WORD key = static_cast<WORD>(VK_NUMPAD0 + (digit - '0'));
        records.push_back(key_record(true, key, 0, LEFT_ALT_PRESSED));
        records.push_back(key_record(false, key, 0, LEFT_ALT_PRESSED));
    }
    const char byte = static_cast<char>(code);
    wchar_t character = 0;
    if (MultiByteToWideChar(437, 0, &byte, 1, &character, 1) != 1) fail("MultiByteToWideChar");
    records.push_back(key_record(false, VK_MENU, character, 0));
}

constexpr DWORD wait_limit_ms = 60000;

// Polls until met() or the program's end; false when a minute passes first.
template <typename condition>
bool wait_until(HANDLE program, condition met) {
    for (DWORD waited = 0; waited < wait_limit_ms; waited += 10) {
        if (met() || WaitForSingleObject(program, 0) == WAIT_OBJECT_0) return true;
        Sleep(10);
    }
    return false;
}

DWORD events_waiting(HANDLE input) {
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(input, &count)) fail("GetNumberOfConsoleInputEvents");
    return count;
}

// The window and the screen buffer made COLUMNS by ROWS while the program runs, as a user's
// change of the console window's size makes them: the buffer never smaller than the window.
void resize_window(HANDLE output, int columns, int rows) {
    const SMALL_RECT window = {0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    const COORD size = {static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
    const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(output);
    const bool larger = columns > info.dwSize.X || rows > info.dwSize.Y;
    if (larger ? !SetConsoleScreenBufferSize(output, size) || !SetConsoleWindowInfo(output, TRUE, &window)
               : !SetConsoleWindowInfo(output, TRUE, &window) || !SetConsoleScreenBufferSize(output, size))
        fail("changing the window's size");
}

// The program's main thread, which the keys {Hold} and {Go} stop and let go.
struct program_thread {
    HANDLE process, thread;
    DWORD id;
    bool held = false;
};

// Suspended, and stopped for certain: its context can be read only once it stands still (a read
// that fails is made again). False when the program has ended.
bool hold(program_thread& program) {
    if (SuspendThread(program.thread) == static_cast<DWORD>(-1)) return false;
    program.held = true;
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    for (DWORD waited = 0; !GetThreadContext(program.thread, &context); ++waited) {
        if (waited == wait_limit_ms || WaitForSingleObject(program.process, 0) == WAIT_OBJECT_0) return false;
        Sleep(1);
    }
    return true;
}

void let_go(program_thread& program) {
    ResumeThread(program.thread);  // fails only for a program that has ended
    program.held = false;
}

// Lets the held program run in short steps, each held again at once, until met() (false when the
// program ends or a minute passes first): the step that meets it is the one in which the program
// got there, so the program stands at that moment. A step is a tenth of a millisecond, shorter
// than two of the program's calls to the console (each a round trip through Wine's console host).
template <typename condition>
bool step_until(program_thread& program, condition met) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (DWORD started = GetTickCount(); GetTickCount() - started < wait_limit_ms;) {
        if (met()) return true;
        let_go(program);
        LARGE_INTEGER now, step_end;
        QueryPerformanceCounter(&step_end);
        step_end.QuadPart += frequency.QuadPart / 10000;
        do QueryPerformanceCounter(&now);
        while (now.QuadPart < step_end.QuadPart);
        if (!hold(program)) return false;
    }
    return false;
}

// CTRL_BREAK_EVENT handed to the held program as Windows hands a control event to a process: a
// thread started in it at the system's control routine (CtrlRoutine), which runs the program's
// control handlers and ends. The system's libraries stand at the same address in every process.
// False when the routine's thread does not end within a minute.
bool raise_break_while_held(const program_thread& program) {
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernelbase.dll"), "CtrlRoutine")));
    if (routine == nullptr) fail("GetProcAddress of CtrlRoutine");
    HANDLE control = CreateRemoteThread(program.process, nullptr, 0, routine,
                                        reinterpret_cast<void*>(static_cast<uintptr_t>(CTRL_BREAK_EVENT)), 0, nullptr);
    if (control == nullptr) fail("CreateRemoteThread");
    const bool ended = WaitForSingleObject(control, wait_limit_ms) == WAIT_OBJECT_0;
    CloseHandle(control);
    return ended;
}

// The runner's own answer to the control events it raises: the program's handler acts on them.
BOOL WINAPI ignore_control_event(DWORD) { return TRUE; }

std::string hex_bytes(const std::string& bytes) {
    std::string text;
    char digits[3];
    for (unsigned char byte : bytes) {
        snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

// The inner half, in the console: the screen prepared, the program run with the keys typed, and
// the report.
int run_with_keys(int argc, char** argv) {
    HANDLE report = reinterpret_cast<HANDLE>(strtoull(argv[2], nullptr, 10));
    if (!SetHandleInformation(report, HANDLE_FLAG_INHERIT, 0)) fail("SetHandleInformation");
    const std::string screen = argv[3], streams = argv[4], keys = argv[5];
    HANDLE input = open_console(L"CONIN$"), output = open_console(L"CONOUT$");
    if (!SetConsoleCtrlHandler(ignore_control_event, TRUE)) fail("SetConsoleCtrlHandler");
    // The console's own modes, and a hidden cursor of the runner's own size, so that a program
    // that leaves its own shape (or its cursor shown) shows.
    const CONSOLE_CURSOR_INFO shape = {37, FALSE};
    if (!SetConsoleCursorInfo(output, &shape)) fail("SetConsoleCursorInfo");
    const int fill = prepare_screen(output, screen);
    const console_state before = state_of(input, output);

    HANDLE output_file = nullptr;
    STARTUPINFOA start = standard_handles(input, output, output);
    if (streams == "output") start.hStdOutput = output_file = stream_file("");
    else if (streams == "input") start.hStdInput = stream_file("5\r\n");
    else if (streams != "console") {
        fprintf(stderr, "console_runner: no streams \"%s\"\n", streams.c_str());
        return 1;
    }
    PROCESS_INFORMATION program = {};
    std::string line = command_line(argc - 6, argv + 6);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &program))
        fail_to_make("the program's process");

    program_thread held = {program.hProcess, program.hThread, program.dwProcessId};
    std::string notes;
    bool met = wait_until(program.hProcess, [&] { return state_of(input, output).input_mode != before.input_mode; });
    if (!met) notes += "unmet the program's input mode\n";
    for (size_t at = 0; met && at < keys.size();) {
        std::vector<INPUT_RECORD> records;
        if (keys[at] != '{') {
            add_character(records, keys[at++]);
        } else {
            const size_t close = keys.find('}', at);
            if (close == std::string::npos) {
                fprintf(stderr, "console_runner: unclosed { in the keys\n");
                return 1;
            }
            const std::string inside = keys.substr(at + 1, close - at - 1);
            at = close + 1;
            int row = 0, column = 0;
            if (sscanf(inside.c_str(), "=%d,%d", &row, &column) == 2) {
                auto cursor_there = [&] {
                    const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(output);
                    return info.dwCursorPosition.Y - info.srWindow.Top + 1 == row &&
                           info.dwCursorPosition.X - info.srWindow.Left + 1 == column;
                };
                met = held.held ? step_until(held, cursor_there) : wait_until(program.hProcess, cursor_there);
                if (!met) notes += "unmet the cursor at " + inside.substr(1) + "\n";
            } else if (sscanf(inside.c_str(), "Size=%d,%d", &column, &row) == 2) {
                resize_window(output, column, row);
            } else if (inside == "Break" && held.held) {
                met = raise_break_while_held(held);
                if (!met) notes += "unmet the end of the program's control handler\n";
            } else if (inside == "Break") {
                met = wait_until(program.hProcess, [&] { return events_waiting(input) == 0; });
                if (!met) notes += "unmet the keys taken before Break\n";
                if (met && !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) fail("GenerateConsoleCtrlEvent");
            } else if (inside == "Hold") {
                met = wait_until(program.hProcess, [&] { return events_waiting(input) == 0; });
                if (!met) notes += "unmet the keys taken before Hold\n";
                if (met && !held.held && !hold(held)) notes += "unmet the program held\n";
            } else if (inside == "Go") {
                if (held.held) let_go(held);
            } else if (unsigned character = 0; sscanf(inside.c_str(), "U+%x", &character) == 1) {
                add_key(records, 0, static_cast<wchar_t>(character));
            } else if (unsigned code = 0; sscanf(inside.c_str(), "Alt-%u", &code) == 1) {
                add_alt_code(records, inside.substr(4), code);
            } else {
                add_named_key(records, inside);
            }
        }
        DWORD written = 0;
        if (!records.empty() &&
            !WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written))
            fail("WriteConsoleInput");
    }
    if (held.held) let_go(held);
    if (!met || WaitForSingleObject(program.hProcess, wait_limit_ms) != WAIT_OBJECT_0) {
        if (met) notes += "unmet the program's end\n";
        TerminateProcess(program.hProcess, 1);
        WaitForSingleObject(program.hProcess, INFINITE);
    }
    DWORD status = 0;
    if (!GetExitCodeProcess(program.hProcess, &status)) fail("GetExitCodeProcess");

    const console_state after = state_of(input, output);
    const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(output);
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    char text[256];
    std::string out = notes;
    snprintf(text, sizeof text,
             "status %lu\nwindow %d %d\ncursor %d %d\ninput-mode %lX %lX\noutput-mode %lX %lX\n"
             "cursor-shape %lu,%d %lu,%d\n",
             status, columns, rows, info.dwCursorPosition.Y - info.srWindow.Top + 1,
             info.dwCursorPosition.X - info.srWindow.Left + 1, before.input_mode, after.input_mode,
             before.output_mode, after.output_mode, before.cursor_shape.dwSize, before.cursor_shape.bVisible,
             after.cursor_shape.dwSize, after.cursor_shape.bVisible);
    out += text;
    out += "window-top " + std::to_string(info.srWindow.Top) + "\n";
    if (fill >= 0) out += "outside " + std::to_string(changed_outside_window(output, fill)) + "\n";
    if (output_file != nullptr) {
        SetFilePointer(output_file, 0, nullptr, FILE_BEGIN);
        out += "output " + hex_bytes(read_all(output_file)) + "\n";
    }
    std::vector<CHAR_INFO> cells(static_cast<size_t>(columns * rows));
    SMALL_RECT window = info.srWindow;
    if (!ReadConsoleOutputW(output, cells.data(), {static_cast<SHORT>(columns), static_cast<SHORT>(rows)}, {0, 0},
                            &window))
        fail("ReadConsoleOutput");
    for (int row = 0; row < rows; ++row) {
        std::string characters, attributes;
        for (int column = 0; column < columns; ++column) {
            const CHAR_INFO& cell = cells[static_cast<size_t>(row * columns + column)];
            char utf8[8];
            const int length = WideCharToMultiByte(CP_UTF8, 0, &cell.Char.UnicodeChar, 1, utf8, sizeof utf8,
                                                   nullptr, nullptr);
            characters.append(utf8, static_cast<size_t>(length));
            snprintf(text, sizeof text, "%02X", cell.Attributes & 0xFF);
            attributes += text;
        }
        out += "row " + characters + "\nattributes " + attributes + "\n";
    }
    write_all(report, out);
    return 0;
}

// No console: the program detached, on the runner's own standard streams.
int run_detached(int argc, char** argv) {
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    HANDLE* streams[] = {&start.hStdInput, &start.hStdOutput, &start.hStdError};
    const DWORD names[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int i = 0; i < 3; ++i)
        if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(names[i]), GetCurrentProcess(), streams[i], 0, TRUE,
                             DUPLICATE_SAME_ACCESS))
            fail("DuplicateHandle of a standard stream");
    PROCESS_INFORMATION program = {};
    std::string line = command_line(argc - 2, argv + 2);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr, &start,
                        &program))
        fail_to_make("the program's process");
    WaitForSingleObject(program.hProcess, INFINITE);
    DWORD status = 1;
    if (!GetExitCodeProcess(program.hProcess, &status)) fail("GetExitCodeProcess");
    return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "screen" && argc >= 8) return run_in_pseudo_console(argc, argv);
    if (mode == "inside" && argc >= 7) return run_with_keys(argc, argv);
    if (mode == "detached" && argc >= 3) return run_detached(argc, argv);
    fprintf(stderr,
            "usage: console_runner screen COLUMNS ROWS SCREEN STREAMS KEYS PROGRAM [ARGUMENT...]\n"
            "       console_runner detached PROGRAM [ARGUMENT...]\n");
    return 1;
}
