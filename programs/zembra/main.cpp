// zembra: counts the days of the day rule for one start value in 64-bit arithmetic.
//
// Reads: one number from standard input (blanks first, then the number; the rest stays unread).
// Writes: the day count in decimal, then CR LF.
// Returns: 0; or the run-time error number, with the report on standard output: 106 for input
// that is no signed 64-bit number, 215 when 3 x N + 1 leaves the 64-bit range, 201 when the count
// would pass 32767, 101 when the count cannot be written out.
//
// The count starts at 1 and rises before each day's change; the day on which 1 becomes 0 counts.
#include <stdint.h>

#include "console/win32/console.h"

using namespace win32;

int64_t N;
int16_t DAYS;

void win32::main_body() {
    console_start();

    N = read_number(input);
    check_io();
    end_statement(input);
    check_io();

    DAYS = 1;
    while (N > 0) {
        int32_t raised = int32_t{DAYS} + 1;
        if (raised > INT16_MAX) run_error(run_time_error::range_check);
        DAYS = static_cast<int16_t>(raised);

        if (N <= 1) {
            N = 0;
        } else if (N % 2 == 0) {
            N = N / 2;
        } else {
            int64_t tripled;
            if (__builtin_mul_overflow(N, int64_t{3}, &tripled) ||
                __builtin_add_overflow(tripled, int64_t{1}, &N))
                run_error(run_time_error::arithmetic_overflow);
        }
    }

    write_number(output, DAYS, 0);
    check_io();
    end_write_line(output);
    check_io();

    halt_program(0);
}
