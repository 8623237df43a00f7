// ntable's limit: the DOS-style start; the controlling terminal opened and its settings read; the
// notices of Ctrl-Break (SIGQUIT) and of a change of the window size; the alternate stack and the handlers
// that put the settings back; the program's terminal mode and the window size; then the screen
// cleared, the prompt, each typed key echoed until Enter, the answer, the settings put back.
#include "bench/limits/limit.h"

static int terminal;
static struct termios recorded;

static void on_notice(int signal) { (void)signal; }

static void on_fatal(int signal) {
    call3(__NR_ioctl, terminal, TCSETS, (long)&recorded);
    exit_group(128 + signal);
}

static void send(const char* text, unsigned long length) { write_fd(terminal, text, length); }

// One key: read at once when it is typed ahead, or after a wait for it.
static byte take_key(void) {
    byte key;
    while (read_fd(terminal, &key, 1) != 1) {
        struct pollfd ready = {terminal, POLLIN, 0};
        call5(__NR_ppoll, (long)&ready, 1, 0, 0, 0);
    }
    return key;
}

void limit_main(void) {
    dos_style_start();
    terminal = (int)call4(__NR_openat, AT_FDCWD, (long)"/dev/tty", O_RDWR | O_NOCTTY, 0);
    terminal_settings(terminal, &recorded);
    set_disposition(SIGQUIT, on_notice, 0);  // SIGINT's handler is the DOS-style start's
    set_disposition(SIGWINCH, on_notice, 0);
    use_alternate_stack();
    const int fatal[] = {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGILL, SIGABRT};
    for (int i = 0; i < 6; ++i) set_disposition(fatal[i], on_fatal, SA_RESETHAND | SA_ONSTACK);

    struct termios mode = recorded;
    mode.c_iflag = (mode.c_iflag & ~(ICRNL | INLCR | IGNCR | ISTRIP | IGNBRK)) | BRKINT;
    mode.c_oflag &= ~OPOST;
    mode.c_lflag = (mode.c_lflag & ~(ICANON | ECHO)) | ISIG;
    mode.c_cc[VINTR] = 0;
    mode.c_cc[VSUSP] = 0;
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    call3(__NR_ioctl, terminal, TCSETS, (long)&mode);
    struct winsize size;
    call3(__NR_ioctl, terminal, TIOCGWINSZ, (long)&size);

    static const char clear[] = "\033[0m\033[1;1H\033[2J\033[1;1H";
    send(clear, sizeof clear - 1);
    send("N=", 2);
    int n = 0;
    for (byte key; (key = take_key()) != '\r' && key != '\n';) {
        if (key >= '0' && key <= '9') n = n * 10 + (key - '0');
        send((const char*)&key, 1);
    }
    send("\r\n", 2);

    static const short answers[9] = {0, 1, 2, 4, 9, 12, 24, 32, 47};
    byte text[8];
    const byte* line = put_decimal_line(text + sizeof text, n >= 1 && n <= 9 ? answers[n - 1] : 0);
    send((const char*)line, (unsigned long)(text + sizeof text - line));
    call3(__NR_ioctl, terminal, TCSETS, (long)&recorded);
    exit_group(0);
}
