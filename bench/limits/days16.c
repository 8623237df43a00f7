// days16's limit: the DOS-style start, the number and the rest of its line read (a second fill
// meets the end of the input), the passes as a plain loop over the same table of 30000 16-bit
// entries, one write of the count and CR LF.
#include "bench/limits/limit.h"

static short values[30000];  // entry k is values[k - 1]

void limit_main(void) {
    dos_style_start();
    struct input in = DOS_STYLE_INPUT;
    values[0] = (short)read_decimal(&in);
    // The rest of the line: up to and including a CR (and the LF after it), or the end.
    for (int c; (c = peek_byte(&in)) >= 0;) {
        ++in.position;
        if (c == '\r') {
            if (peek_byte(&in) == '\n') ++in.position;
            break;
        }
    }

    int day = 1;
    while (day != 30000 && values[day - 1] != 0 && values[day - 1] != 1) {
        short value = values[day - 1];
        values[day] = (short)(value % 2 == 0 ? value >> 1 : 3 * value + 1);
        ++day;
    }
    if (values[day - 1] == 0 || values[day - 1] == 1) ++day;

    byte text[7];
    const byte* line = put_decimal_line(text + sizeof text, day);
    write_fd(1, line, (unsigned long)(text + sizeof text - line));
    exit_group(0);
}
