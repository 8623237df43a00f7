// zembra's limit: the Win32-style start (the alternate stack, the control-C event, SIGPIPE and
// SIGXFSZ ignored, the four faults on the alternate stack, the device tests of both output
// streams), one fill, the days counted in 64 bits with its range and overflow checks, one write.
#include "bench/limits/limit.h"

void limit_main(void) {
    use_alternate_stack();
    set_disposition(SIGINT, end_by_signal, 0);
    set_disposition(SIGPIPE, SIG_IGN, 0);
    set_disposition(SIGXFSZ, SIG_IGN, 0);
    const int faults[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};
    for (int i = 0; i < 4; ++i) set_disposition(faults[i], end_by_signal, SA_SIGINFO | SA_ONSTACK);
    is_char_device(1);
    is_char_device(2);

    struct input in = WIN32_STYLE_INPUT;
    long n = read_decimal(&in);
    long days = 1;
    while (n > 0) {
        if (++days > 32767) exit_group(201);
        if (n <= 1)
            n = 0;
        else if (n % 2 == 0)
            n /= 2;
        else if (__builtin_mul_overflow(n, 3L, &n) || __builtin_add_overflow(n, 1L, &n))
            exit_group(215);
    }

    byte text[8];
    const byte* line = put_decimal_line(text + sizeof text, days);
    write_fd(1, line, (unsigned long)(text + sizeof text - line));
    exit_group(0);
}
