// SCRFILL.EXE: prepares the screen for a case of ntable. Every cell becomes "x" in attribute 47h
// (white on red), then the cell at row 10, column 20 (from 0) "x" in attribute 9Eh (blinking
// yellow on blue), and the cursor stays on that cell: a program that takes the attribute under
// the cursor with blinking off takes 1Eh. Through interrupt 10h functions 02h and 09h.
#include "console/dos/console.h"
#include "tests/dosbox/screen/video_calls.h"

using namespace screen_tools;

void dos::main_body() {
    console_start();
    const screen_size s = size_now();
    place_cursor(s, 0, 0);
    video_call({0x0900 | 'x', static_cast<uint16_t>(s.page << 8 | 0x47), static_cast<uint16_t>(s.columns * s.rows), 0});
    place_cursor(s, 10, 20);
    video_call({0x0900 | 'x', static_cast<uint16_t>(s.page << 8 | 0x9E), 1, 0});
    halt_program(0);
}
