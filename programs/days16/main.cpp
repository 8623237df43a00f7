// days16: keeps the value of every day of the day rule in a table of 30000 16-bit entries and
// counts the days until an entry is 0 or 1.
//
// Reads: one number from standard input, in the line form: the rest of its line is skipped. Its
// low 16 bits, as a signed number, are entry 1; there is no range test (40000 is -25536).
// Writes: the day count in decimal, then CR LF.
// Returns: 0; or the run-time error number, with its report line on standard output: 106 for
// input that is no signed 32-bit number, the error of a failed write of the count.
//
// Entry k + 1 holds the successor of entry k; 3 x value + 1 wraps in 16 bits. The count is the
// index of the first entry that is 0 or 1, plus one, or 30000 when no entry is: the three cycles
// of negative values (of -1, -5 and -17) hold neither.
#include <stdint.h>

#include "console/dos/console.h"
#include "console/dos/table.h"

using namespace dos;

table<int16_t, 1, 30000> VALUES;
int16_t DAY;

void dos::main_body() {
    console_start();

    VALUES[1] = static_cast<int16_t>(read_number(input));  // the low 16 bits
    end_read_line(input);
    check_io();

    // A pass per entry: the successor of an entry that is neither 0 nor 1 goes into the next
    // entry, until the entry is 0 or 1 (whose day counts too) or the table ends at entry 30000.
    // The passes count in a local, given to DAY when they end: DAY is a 16-bit global like the
    // entries, so a store to an entry might be a store to DAY, and a count kept in DAY itself
    // would be stored on every pass.
    int32_t day = 1;
    while (day != 30000 && VALUES[day] != 0 && VALUES[day] != 1) {
        const int16_t value = VALUES[day];
        if (value % 2 == 0) {
            VALUES[day + 1] = static_cast<int16_t>(value >> 1);  // exact: it is even
        } else {
            VALUES[day + 1] = static_cast<int16_t>(3 * value + 1);  // kept to 16 bits
        }
        ++day;
    }
    if (VALUES[day] == 0 || VALUES[day] == 1) ++day;
    DAY = static_cast<int16_t>(day);  // at most 30001

    write_number(output, DAY, 0);
    end_write_line(output);
    check_io();

    halt_program(0);
}
