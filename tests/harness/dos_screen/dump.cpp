// SCRDUMP.EXE: dumps the screen that the program before it left, to standard output: the display
// page that standard input names, page 0 when it names none. First a line "COLUMNS ROWS ROW
// COLUMN" (decimal; the page's cursor counted from 0, as the BIOS counts it), then every cell of
// the page, row by row, as two bytes: its character and its attribute. The cells are read through
// interrupt 10h (the cursor put on each with function 02h, the cell read with 08h), and the
// page's cursor is put back where it was (function 03h found it).
#include "console/dos/console.h"
#include "tests/harness/dos_screen/video_calls.h"

using namespace dos;
using namespace screen_tools;

uint8_t ROW;
uint8_t COLUMN;

void dos::main_body() {
    console_start();
    screen_size s = size_now();
    s.page = static_cast<uint8_t>(read_number(input));
    check_io();
    const video_registers cursor = video_call({0x0300, static_cast<uint16_t>(s.page << 8), 0, 0});
    const uint8_t cursor_row = static_cast<uint8_t>(cursor.dx >> 8);
    const uint8_t cursor_column = static_cast<uint8_t>(cursor.dx);

    write_number(output, s.columns, 0);
    write_char(output, ' ', 0);
    write_number(output, s.rows, 0);
    write_char(output, ' ', 0);
    write_number(output, cursor_row, 0);
    write_char(output, ' ', 0);
    write_number(output, cursor_column, 0);
    end_write_line(output);
    check_io();
    for (ROW = 0; ROW < s.rows; ++ROW) {
        for (COLUMN = 0; COLUMN < s.columns; ++COLUMN) {
            place_cursor(s, ROW, COLUMN);
            const video_registers cell = video_call({0x0800, static_cast<uint16_t>(s.page << 8), 0, 0});
            write_char(output, static_cast<uint8_t>(cell.ax), 0);
            write_char(output, static_cast<uint8_t>(cell.ax >> 8), 0);
        }
        end_statement(output);
        check_io();
    }
    place_cursor(s, cursor_row, cursor_column);
    halt_program(0);
}
