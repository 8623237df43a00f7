// The controlling terminal on Linux: /dev/tty, termios, TIOCGWINSZ and signals.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // ppoll
#endif
#include "programs/ntable/linux/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "console/common/linux/fault_stack.h"

namespace screen::terminal {
namespace {

int terminal_fd = -1;
struct termios recorded;
volatile sig_atomic_t settings_recorded;
volatile sig_atomic_t break_notice;
volatile sig_atomic_t size_change;

// The stack of the fault handlers, which put the terminal back even when the stack ran out.
FAULT_STACK_STORAGE unsigned char fault_stack[common::linux::fault_stack_size];

// One record for every disposition, changed between the calls. A global, so that it starts out
// zero (no signal masked) without being cleared.
struct sigaction action;

constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGILL, SIGABRT};

void on_break(int) { break_notice = 1; }

void on_size_change(int) { size_change = 1; }

// Installed with SA_RESETHAND, so the signal's default action is back in place: raised again, it
// is taken as soon as the handler returns (a fault would also recur at the faulting instruction).
void on_fatal(int signal) {
    restore_settings();
    raise(signal);
}

void set_handler(int signal, void (*handler)(int), int flags) {
    action.sa_handler = handler;
    action.sa_flags = flags;  // no SA_RESTART: a wait ends at the notice
    sigaction(signal, &action, nullptr);
}

[[noreturn]] void end_as_hung_up() {
    raise(SIGHUP);  // the handler puts the settings back, then the default action ends the process
    _exit(128 + SIGHUP);  // only if SIGHUP is blocked
}

}  // namespace

bool open_terminal() {
    // No close-on-exec: the program starts no other, and musl would set it with one more call
    // after the open.
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    if (fd <= STDERR_FILENO) {
        int high = fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
        close(fd);
        if (high < 0) return false;
        fd = high;
    }
    // The test that it is a terminal reads the settings that set_program_mode records.
    if (tcgetattr(fd, &recorded) != 0) {
        close(fd);
        return false;
    }
    terminal_fd = fd;
    return true;
}

void install_handlers() {
    set_handler(SIGQUIT, on_break, 0);
    set_handler(SIGINT, on_break, 0);
    set_handler(SIGWINCH, on_size_change, 0);
    stack_t stack;
    stack.ss_sp = fault_stack;
    stack.ss_size = sizeof fault_stack;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
    for (int signal : fatal_signals) set_handler(signal, on_fatal, SA_RESETHAND | SA_ONSTACK);
}

void set_program_mode() {
    settings_recorded = 1;  // read by restore_settings
    struct termios mode = recorded;
    // Bytes arrive as typed: no CR/LF translation, no stripping of the eighth bit; a break
    // condition is SIGINT.
    mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IGNBRK);
    mode.c_iflag |= BRKINT;
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // an LF is only a line feed
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_lflag |= ISIG;  // the quit key stays Ctrl-Break
    mode.c_cc[VINTR] = _POSIX_VDISABLE;  // Ctrl-C and Ctrl-Z arrive as keys
    mode.c_cc[VSUSP] = _POSIX_VDISABLE;
    // A read returns at once, with the byte already typed or with none: the wait for a byte is
    // ppoll's (see wait_for_byte).
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    tcsetattr(terminal_fd, TCSANOW, &mode);
}

void restore_settings() {
    if (settings_recorded) tcsetattr(terminal_fd, TCSANOW, &recorded);
}

size window_size() {
    struct winsize reported;
    if (ioctl(terminal_fd, TIOCGWINSZ, &reported) != 0) return {0, 0};
    return {reported.ws_col, reported.ws_row};
}

bool take_size_change() {
    bool changed = size_change != 0;
    size_change = 0;
    return changed;
}

bool take_break_notice() {
    bool noticed = break_notice != 0;
    break_notice = 0;
    return noticed;
}

wait_result wait_for_byte(bool briefly, uint8_t& byte) {
    // A byte already typed is taken without a wait: the read does not wait (VMIN 0) and returns 0
    // when no byte is there. A notice that arrives after this look at it is looked at after the
    // key, or by the wait below.
    if (break_notice) return wait_result::break_noticed;
    if (read(terminal_fd, &byte, 1) == 1) return wait_result::byte;
    // The notice signals stay blocked between the look at the notice and the wait, which lets
    // them in again: one that arrives in between ends the wait instead of being missed.
    sigset_t notices;
    sigemptyset(&notices);
    sigaddset(&notices, SIGINT);
    sigaddset(&notices, SIGQUIT);
    for (;;) {
        sigset_t waiting_mask;
        sigprocmask(SIG_BLOCK, &notices, &waiting_mask);
        if (break_notice) {
            sigprocmask(SIG_SETMASK, &waiting_mask, nullptr);
            return wait_result::break_noticed;
        }
        struct pollfd ready = {terminal_fd, POLLIN, 0};
        const struct timespec brief = {0, 50 * 1000 * 1000};
        int count = ppoll(&ready, 1, briefly ? &brief : nullptr, &waiting_mask);
        int wait_error = errno;
        sigprocmask(SIG_SETMASK, &waiting_mask, nullptr);
        if (count == 0) return wait_result::no_byte_in_time;
        if (count < 0) {
            if (wait_error == EINTR) continue;
            end_as_hung_up();
        }
        ssize_t got = read(terminal_fd, &byte, 1);
        if (got == 1) return wait_result::byte;
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // No byte though the terminal was ready and has not hung up: another reader took it.
        if (got == 0 && (ready.revents & (POLLHUP | POLLERR)) == 0) continue;
        end_as_hung_up();  // end of input or a read error: the terminal has gone
    }
}

void discard_typed_bytes() { tcflush(terminal_fd, TCIFLUSH); }

void send(const uint8_t* bytes, uint16_t count) {
    while (count != 0) {
        ssize_t written = write(terminal_fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        count = static_cast<uint16_t>(count - written);
    }
}

}  // namespace screen::terminal
