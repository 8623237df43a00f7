// The controlling terminal on Linux: /dev/tty, termios, TIOCGWINSZ and signals.
#include "programs/ntable/linux/terminal.h"

#include <asm/errno.h>
#include <asm/signal.h>
#include <asm/termios.h>  // the terminal's records (winsize too) and ioctl numbers
#include <linux/fcntl.h>
#include <linux/poll.h>

#include "console/common/linux/plumbing_linux.h"
#include "console/common/linux/system_calls.h"

namespace screen::terminal {
namespace {

constexpr int standard_error_fd = 2;
// The character value that turns a terminal's control character off (POSIX's _POSIX_VDISABLE,
// which Linux's kernel takes as 0).
constexpr cc_t disabled_character = 0;

int terminal_fd = -1;
struct termios recorded;
volatile int settings_recorded;
volatile int break_notice;
volatile int size_change;

constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGILL, SIGABRT};

void on_break() { break_notice = 1; }

void on_quit(int) { on_break(); }

void on_size_change(int) { size_change = 1; }

// Installed with SA_RESETHAND, so the signal's default action is back in place: raised again, it
// is taken as soon as the handler returns (a fault would also recur at the faulting instruction).
void on_fatal(int signal) {
    restore_settings();
    linux_raise(signal);
}

[[noreturn]] void end_as_hung_up() {
    linux_raise(SIGHUP);  // the handler puts the settings back, then the default action ends the process
    linux_exit(128 + SIGHUP);  // only if SIGHUP is blocked
}

}  // namespace

bool open_terminal() {
    // No close-on-exec: the program starts no other.
    long fd = linux_open("/dev/tty", O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    if (fd <= standard_error_fd) {
        long high = linux_duplicate_from(static_cast<int>(fd), standard_error_fd + 1);
        linux_close(static_cast<int>(fd));
        if (high < 0) return false;
        fd = high;
    }
    // The test that it is a terminal reads the settings that set_program_mode records.
    if (linux_ioctl(static_cast<int>(fd), TCGETS, &recorded) != 0) {
        linux_close(static_cast<int>(fd));
        return false;
    }
    terminal_fd = static_cast<int>(fd);
    return true;
}

// SIGINT is the plumbing's: its notices are handed over to Ctrl-Break's. A wait ends at a notice
// (no SA_RESTART).
void install_handlers() {
    linux_set_handler(SIGQUIT, on_quit, 0);
    common::linux::hand_interrupt_events_to(on_break);
    linux_set_handler(SIGWINCH, on_size_change, 0);
    common::linux::set_up_fault_stack();
    for (int signal : fatal_signals) linux_set_handler(signal, on_fatal, SA_RESETHAND | SA_ONSTACK);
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
    mode.c_cc[VINTR] = disabled_character;  // Ctrl-C and Ctrl-Z arrive as keys
    mode.c_cc[VSUSP] = disabled_character;
    // A read returns at once, with the byte already typed or with none: the wait for a byte is
    // ppoll's (see wait_for_byte).
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    linux_ioctl(terminal_fd, TCSETS, &mode);
}

void restore_settings() {
    if (settings_recorded) linux_ioctl(terminal_fd, TCSETS, &recorded);
}

size window_size() {
    struct winsize reported;
    if (linux_ioctl(terminal_fd, TIOCGWINSZ, &reported) != 0) return {0, 0};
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
    if (linux_read(terminal_fd, &byte, 1) == 1) return wait_result::byte;
    // The notice signals stay blocked between the look at the notice and the wait, which lets
    // them in again: one that arrives in between ends the wait instead of being missed.
    const unsigned long long notices = linux_signal_bit(SIGINT) | linux_signal_bit(SIGQUIT);
    constexpr long brief_ns = 50 * 1000 * 1000;
    for (;;) {
        unsigned long long waiting_mask = 0;
        linux_signal_mask(SIG_BLOCK, &notices, &waiting_mask);
        if (break_notice) {
            linux_signal_mask(SIG_SETMASK, &waiting_mask, nullptr);
            return wait_result::break_noticed;
        }
        long ready = linux_wait_ready(terminal_fd, POLLIN, briefly ? brief_ns : -1, &waiting_mask);
        linux_signal_mask(SIG_SETMASK, &waiting_mask, nullptr);
        if (ready == 0) return wait_result::no_byte_in_time;
        if (ready < 0) {
            if (ready == -EINTR) continue;
            end_as_hung_up();
        }
        long got = linux_read(terminal_fd, &byte, 1);
        if (got == 1) return wait_result::byte;
        if (got == -EINTR || got == -EAGAIN) continue;
        // No byte though the terminal was ready and has not hung up: another reader took it.
        if (got == 0 && (ready & (POLLHUP | POLLERR)) == 0) continue;
        end_as_hung_up();  // end of input or a read error: the terminal has gone
    }
}

void discard_typed_bytes() { linux_ioctl(terminal_fd, TCFLSH, reinterpret_cast<void*>(TCIFLUSH)); }

void send(const uint8_t* bytes, uint16_t count) {
    while (count != 0) {
        long written = linux_write(terminal_fd, bytes, count);
        if (written == -EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        count = static_cast<uint16_t>(count - written);
    }
}

}  // namespace screen::terminal
