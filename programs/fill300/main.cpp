// fill300: reads one number and prints a table of 300 entries on one line; from 301 on, every
// second entry holds a running count.
//
// Reads: one number from standard input, in the read form: the byte after it and the rest stay
// unread.
// Writes: 300 items, each a blank and one entry in decimal, and no line end: for N of 301 or more
// " 1 0 2 0 ... 150 0" (792 bytes), otherwise " 0" 300 times (600 bytes).
// Returns: 0; or the run-time error number, with its report line on standard output: 106 for
// input that is no signed 32-bit number, the error of a failed write.
#include <stdint.h>

#include "console/dos/console.h"
#include "console/dos/table.h"

using namespace dos;

int32_t N;
int32_t COUNT;
int32_t K;
int32_t J;
int32_t M;
table<int32_t, 1, 300> TABLE;

void dos::main_body() {
    console_start();

    N = read_number(input);
    end_statement(input);
    check_io();

    // The threshold: 301 passes, M from 0 to 300.
    COUNT = 0;
    for (M = 0;; ++M) {
        ++COUNT;
        if (M == 300) break;
    }

    // The fill: K takes 1, 3, 5, ... 299, so entry 2t - 1 receives t, for 150 passes.
    if (COUNT <= N) {
        COUNT = 0;
        K = 1;
        for (;;) {
            ++COUNT;
            TABLE[K] = COUNT;
            ++K;
            if (K == 300) break;
            ++K;
        }
    }

    // One write statement per entry, J from 1 to 300.
    for (J = 1;; ++J) {
        write_char(output, ' ', 0);
        write_number(output, TABLE[J], 0);
        end_statement(output);
        check_io();
        if (J == 300) break;
    }

    halt_program(0);
}
