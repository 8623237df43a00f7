// fill300's limit: the DOS-style start, one fill, the threshold and the fill of the table, then
// 300 items into a 128-byte buffer: handed on whenever it is full and at the exit, or, to a
// character device, at the end of each item's statement.
#include "bench/limits/limit.h"

static int table[300];

static byte buffer[128];
static unsigned long waiting;

static void hand_on(void) {
    if (waiting != 0) write_fd(1, buffer, waiting);
    waiting = 0;
}

static void put_byte(byte b) {
    buffer[waiting++] = b;
    if (waiting == sizeof buffer) hand_on();
}

void limit_main(void) {
    const int device = dos_style_start();
    struct input in = DOS_STYLE_INPUT;
    const long n = read_decimal(&in);

    if (n >= 301)
        for (int t = 1; t <= 150; ++t) table[2 * t - 2] = t;

    for (int j = 0; j < 300; ++j) {
        byte text[11];
        long length = put_decimal(text + sizeof text, table[j]);
        put_byte(' ');
        for (long i = sizeof text - length; i < (long)sizeof text; ++i) put_byte(text[i]);
        if (device) hand_on();
    }
    hand_on();
    exit_group(0);
}
