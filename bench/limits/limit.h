// What every limit shares: the entry, the system calls, the signal records, a fill of standard
// input and the decimal text of a number. A limit is the least a program can do to make its row's
// system calls in the same order and write the same bytes: no layer, no C library, the work done
// in plain loops. Each limit is one C file that includes this header once.
#pragma once

#if !defined(__x86_64__)
#error "the limits make x86-64 system calls only: the timed benchmark runs on x86-64"
#endif

#include <asm/signal.h>
#include <asm/ioctls.h>
#include <asm/termios.h>
#include <asm/unistd.h>
#include <linux/fcntl.h>
#include <linux/poll.h>
#include <linux/stat.h>

typedef unsigned char byte;

// The entry: the stack aligned as at a call, then the limit's body, which never returns.
_Noreturn void limit_main(void);
__asm__(".text\n"
        ".global _start\n"
        "_start:\n"
        "\txor %ebp, %ebp\n"
        "\tand $-16, %rsp\n"
        "\tcall limit_main\n"
        "\tud2\n");

static inline long call3(long number, long a, long b, long c) {
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c)
                     : "rcx", "r11", "memory");
    return result;
}

static inline long call5(long number, long a, long b, long c, long d, long e) {
    register long r10 __asm__("r10") = d;
    register long r8 __asm__("r8") = e;
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8)
                     : "rcx", "r11", "memory");
    return result;
}

static inline long call4(long number, long a, long b, long c, long d) {
    return call5(number, a, b, c, d, 0);
}

_Noreturn static inline void exit_group(int status) {
    call3(__NR_exit_group, status, 0, 0);
    __builtin_unreachable();
}

static inline long read_fd(int fd, void* buffer, unsigned long size) {
    return call3(__NR_read, fd, (long)buffer, (long)size);
}

static inline long write_fd(int fd, const void* buffer, unsigned long size) {
    return call3(__NR_write, fd, (long)buffer, (long)size);
}

// The device test asks for the file's type alone (statx, as on every processor).
static inline int is_char_device(int fd) {
    struct statx status;
    return call5(__NR_statx, fd, (long)"", AT_EMPTY_PATH, STATX_TYPE, (long)&status) == 0 &&
           (status.stx_mode & S_IFMT) == S_IFCHR;
}

static inline int terminal_settings(int fd, struct termios* settings) {
    return call3(__NR_ioctl, fd, TCGETS, (long)settings) == 0;
}

// The kernel's own record of a disposition, with the mask as rt_sigaction's size gives it.
struct kernel_action {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)(void);
    unsigned long mask;
};

// The return from a handler: x86-64 wants a restorer of the program's own.
void limit_restore(void);
__asm__(".text\n"
        "limit_restore:\n"
        "\tmov $15, %eax\n"  // rt_sigreturn
        "\tsyscall\n");

static inline void set_disposition(int signal, void (*handler)(int), unsigned long flags) {
    struct kernel_action action = {handler, flags, 0, 0};
    if (handler != SIG_IGN && handler != SIG_DFL) {
        action.flags |= SA_RESTORER;
        action.restorer = limit_restore;
    }
    call4(__NR_rt_sigaction, signal, (long)&action, 0, sizeof action.mask);
}

// No row raises a signal: a handler only ends the process as the signal would.
static void end_by_signal(int signal) { exit_group(128 + signal); }

// The alternate signal stack, of the size the programs give it, in zero-initialised memory.
static inline void use_alternate_stack(void) {
    static byte area[32 * 1024] __attribute__((aligned(16)));
    stack_t stack = {area, 0, sizeof area};
    call3(__NR_sigaltstack, (long)&stack, 0, 0);
}

// The start of the DOS-style programs: the keyboard interrupt, SIGPIPE and SIGXFSZ ignored, the
// division fault, then the device test of standard output, which decides its flushing.
static inline int dos_style_start(void) {
    set_disposition(SIGINT, end_by_signal, 0);
    set_disposition(SIGPIPE, SIG_IGN, 0);
    set_disposition(SIGXFSZ, SIG_IGN, 0);
    set_disposition(SIGFPE, end_by_signal, SA_SIGINFO);
    return is_char_device(1);
}

// Standard input, filled only when a byte is needed: the DOS-style programs read 128 bytes at
// most a fill and test once whether the input is a terminal, at the first fill that ends in LF
// (it is not, in any row); zembra reads 256 and makes no such test.
struct input {
    unsigned size;
    int tests_terminal;
    long position, end;
    byte buffer[256];
};

#define DOS_STYLE_INPUT {128, 1, 0, 0, {0}}
#define WIN32_STYLE_INPUT {256, 0, 0, 0, {0}}

// The next byte, filling when none is left; -1 at the end of the input.
static inline int peek_byte(struct input* in) {
    if (in->position >= in->end) {
        long got = read_fd(0, in->buffer, in->size);
        in->position = 0;
        in->end = got > 0 ? got : 0;
        if (in->end == 0) return -1;
        if (in->tests_terminal && in->buffer[in->end - 1] == '\n') {
            struct termios settings;
            in->tests_terminal = 0;
            terminal_settings(0, &settings);
        }
    }
    return in->buffer[in->position];
}

// A decimal number after blanks and line ends; the byte after it stays unread.
static inline long read_decimal(struct input* in) {
    int c = peek_byte(in);
    while (c >= 0 && c <= ' ') {
        ++in->position;
        c = peek_byte(in);
    }
    int negative = c == '-';
    if (negative) {
        ++in->position;
        c = peek_byte(in);
    }
    long value = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        ++in->position;
        c = peek_byte(in);
    }
    return negative ? -value : value;
}

// The decimal text of a value, written backward to end at `end`; returns its length.
static inline long put_decimal(byte* end, long value) {
    unsigned long magnitude = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
    byte* at = end;
    do {
        *--at = (byte)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--at = '-';
    return end - at;
}

// The decimal text of a value and CR LF, ending at `end`: the line that one write hands on.
// Returns where it starts.
static inline byte* put_decimal_line(byte* end, long value) {
    end[-2] = '\r';
    end[-1] = '\n';
    return end - 2 - put_decimal(end - 2, value);
}
