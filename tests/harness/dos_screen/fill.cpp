// SCRFILL.EXE: prepares the screen for a case of ntable. Standard input may name the screen's size
// as COLUMNS ROWS: 80 25 (mode 3), 40 25 (mode 1), 80 50 (mode 3 with the 8 by 8 font of a VGA)
// or 320 200 (the graphics mode 13h); with none the screen keeps its mode. Then every cell becomes "x" in attribute 47h (white on
// red), the cell at row 10, column 20 (from 0) "x" in attribute 9Eh (blinking yellow on blue),
// and the cursor stays on that cell: a program that takes the attribute under the cursor with
// blinking off takes 1Eh. A PAGE after the size makes that display page the active one, filled
// the same way after the page before it. Through interrupt 10h functions 00h, 11h, 05h, 02h and
// 09h.
#include "console/dos/console.h"
#include "tests/harness/dos_screen/video_calls.h"

using namespace dos;
using namespace screen_tools;

int32_t COLUMNS;
int32_t ROWS;
int32_t PAGE;

namespace {

void fill_active_page() {
    const screen_size s = size_now();
    place_cursor(s, 0, 0);
    video_call({0x0900 | 'x', static_cast<uint16_t>(s.page << 8 | 0x47), static_cast<uint16_t>(s.columns * s.rows), 0});
    place_cursor(s, 10, 20);
    video_call({0x0900 | 'x', static_cast<uint16_t>(s.page << 8 | 0x9E), 1, 0});
}

}  // namespace

void dos::main_body() {
    console_start();
    COLUMNS = read_number(input);
    ROWS = read_number(input);
    PAGE = read_number(input);
    check_io();
    if (COLUMNS == 40) video_call({0x0001, 0, 0, 0});
    if (COLUMNS == 80) video_call({0x0003, 0, 0, 0});
    if (COLUMNS == 320) video_call({0x0013, 0, 0, 0});
    if (ROWS == 50) video_call({0x1112, 0, 0, 0});
    fill_active_page();
    if (PAGE != 0) {
        video_call({static_cast<uint16_t>(0x0500 | PAGE), 0, 0, 0});
        fill_active_page();
    }
    halt_program(0);
}
