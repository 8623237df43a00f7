// days32's limit: the DOS-style start, one fill (with its terminal test, as it ends in LF), the
// days counted in wrapping 32-bit arithmetic, one write of the count with no line end.
#include "bench/limits/limit.h"

void limit_main(void) {
    dos_style_start();
    struct input in = DOS_STYLE_INPUT;
    int n = (int)read_decimal(&in);
    int days = 1;
    while (n > 0) {
        ++days;
        n = n % 2 == 0 ? n / 2 : (int)(3u * (unsigned)n + 1u);
        if (n == 1) {
            n = 0;
            ++days;
        }
    }

    byte text[11];
    long length = put_decimal(text + sizeof text, days);
    write_fd(1, text + sizeof text - length, (unsigned long)length);
    exit_group(0);
}
