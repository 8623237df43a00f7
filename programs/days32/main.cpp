// days32: counts the days of the day rule for one start value in wrapping 32-bit arithmetic.
//
// Reads: one number from standard input (blanks and line ends first, then decimal or "$"
// hexadecimal; the byte after it and the rest stay unread); an input with no number reads as 0.
// Writes: the day count in decimal, and nothing else: no line end.
// Returns: 0; or the run-time error number, with its report line on standard output: 106 for
// input that is no signed 32-bit number, the error of a failed write of the count.
//
// The count starts at 1 and rises once per day while N is positive; the day on which 1 becomes 0
// counts too. 3 x N + 1 keeps its low 32 bits: a wrap to 0 or below ends the count.
#include <stdint.h>

#include "console/dos/console.h"
#include "console/dos/wrapping.h"

using namespace dos;

int32_t N;
int32_t DAYS;

void dos::main_body() {
    console_start();

    DAYS = 1;
    N = read_number(input);
    end_statement(input);
    check_io();

    while (N > 0) {
        DAYS = add(DAYS, 1);
        if (divide(N, 2).remainder == 0) {
            N = divide(N, 2).quotient;
        } else {
            N = add(multiply(3, N), 1);
        }
        if (N == 1) {
            N = 0;
            DAYS = add(DAYS, 1);
        }
    }

    write_number(output, DAYS, 0);
    end_statement(output);
    check_io();

    halt_program(0);
}
