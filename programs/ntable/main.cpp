// ntable: clears the text screen, prompts "N=" and answers the typed number from a table.
//
// Reads: one line typed at the keyboard (the controlling terminal's on Linux, the BIOS
// keyboard on DOS, the console's on Windows; never standard input); the number on it, of which
// the low 16 bits are kept as a signed value; the rest of the line is discarded.
// Writes: to the screen (never standard output) the prompt, the echo of the typed line, then the
// answer in decimal and a line end.
// Returns: 0; 255 after Ctrl-Break; or the run-time error number, with the report on standard
// output: 106 for a line whose first item is no number, 152 with no controlling terminal (Linux)
// or no console (Windows).
#include <stdint.h>

#include "console/dos/console.h"
#include "programs/ntable/screen_layer.h"

using namespace dos;

int16_t N;
int16_t ANSWER;

namespace {

const uint8_t prompt[] = {'N', '='};

// The answers to N = 1 to 9; every other N keeps ANSWER at its starting value 0.
constexpr int16_t answer_table[9] = {0, 1, 2, 4, 9, 12, 24, 32, 47};

}  // namespace

void dos::main_body() {
    console_start();
    screen::start_screen();

    screen::clear_screen();
    write_string(output, prompt, sizeof prompt, 0);
    end_statement(output);
    check_io();

    N = static_cast<int16_t>(read_number(input));
    end_read_line(input);
    check_io();

    if (N >= 1 && N <= 9) ANSWER = answer_table[N - 1];

    write_number(output, ANSWER, 0);
    end_write_line(output);
    check_io();

    halt_program(0);
}
