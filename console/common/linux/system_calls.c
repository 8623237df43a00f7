// The Linux system calls of system_calls.h. In the release programs they are made by the kernel's
// nolibc (its my_syscallN macros, with each processor's system-call instruction), which links no C
// library; in the test and sanitizer builds, whose fixtures and unit tests link the layers into
// programs started by the C library, by the C library's syscall(), its errno turned back into the
// kernel's -errno. Either way the same calls with the same arguments.
//
// The macros bind their arguments to registers one by one, so each argument is a plain value: a
// call among them would overwrite the registers bound before it.
#if defined(DAYSTEP_NOLIBC)

#define NOLIBC_IGNORE_ERRNO
#include <nolibc.h>

#define system_call0(n) my_syscall0(n)
#define system_call1(n, a) my_syscall1(n, a)
#define system_call2(n, a, b) my_syscall2(n, a, b)
#define system_call3(n, a, b, c) my_syscall3(n, a, b, c)
#define system_call4(n, a, b, c, d) my_syscall4(n, a, b, c, d)
#define system_call5(n, a, b, c, d, e) my_syscall5(n, a, b, c, d, e)

#else

#include <asm/signal.h>
#include <errno.h>
#include <linux/fcntl.h>
#include <linux/poll.h>
#include <linux/stat.h>
#include <linux/time_types.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static long kernel_result(long result) { return result == -1 ? -errno : result; }

#define system_call0(n) kernel_result(syscall(n))
#define system_call1(n, a) kernel_result(syscall(n, (long)(a)))
#define system_call2(n, a, b) kernel_result(syscall(n, (long)(a), (long)(b)))
#define system_call3(n, a, b, c) kernel_result(syscall(n, (long)(a), (long)(b), (long)(c)))
#define system_call4(n, a, b, c, d) \
    kernel_result(syscall(n, (long)(a), (long)(b), (long)(c), (long)(d)))
#define system_call5(n, a, b, c, d, e) \
    kernel_result(syscall(n, (long)(a), (long)(b), (long)(c), (long)(d), (long)(e)))

#endif

#include "console/common/linux/system_calls.h"

long linux_read(int fd, void* buffer, unsigned long size) {
    return system_call3(__NR_read, fd, buffer, size);
}

long linux_write(int fd, const void* buffer, unsigned long size) {
    return system_call3(__NR_write, fd, buffer, size);
}

long linux_open(const char* path, int flags) {
    return system_call4(__NR_openat, AT_FDCWD, path, flags, 0);
}

long linux_close(int fd) { return system_call1(__NR_close, fd); }

long linux_duplicate_from(int fd, int lowest) {
    return system_call3(__NR_fcntl, fd, F_DUPFD, lowest);
}

long linux_ioctl(int fd, unsigned long request, void* argument) {
    return system_call3(__NR_ioctl, fd, request, argument);
}

long linux_is_char_device(int fd) {
    struct statx status;
    long result = system_call5(__NR_statx, fd, "", AT_EMPTY_PATH, STATX_TYPE, &status);
    if (result < 0) return result;
    return (status.stx_mode & S_IFMT) == S_IFCHR;
}

long linux_wait_ready(int fd, short events, long timeout_ns, const unsigned long long* signal_mask) {
    struct pollfd ready = {fd, events, 0};
    const long nanoseconds_per_second = 1000 * 1000 * 1000;
    struct __kernel_old_timespec limit = {timeout_ns / nanoseconds_per_second,
                                          timeout_ns % nanoseconds_per_second};
    const struct __kernel_old_timespec* wait_limit = timeout_ns >= 0 ? &limit : 0;
    long count = system_call5(__NR_ppoll, &ready, 1, wait_limit, signal_mask, sizeof(unsigned long long));
    return count > 0 ? ready.revents : count;
}

long linux_signal_mask(int how, const unsigned long long* set, unsigned long long* previous) {
    return system_call4(__NR_rt_sigprocmask, how, set, previous, sizeof(unsigned long long));
}

// A handler returns to the restorer, which asks the kernel to put back the context of before the
// signal. x86-64 and i386 need one of the program's own (SA_RESTORER); the other processors' kernels
// return through code of their own.
#if defined(__x86_64__) || defined(__i386__)
#define as_text(number) #number
#define number_text(number) as_text(number)
__attribute__((naked)) static void return_from_handler(void) {
#if defined(__x86_64__)
    __asm__ volatile("mov $" number_text(__NR_rt_sigreturn) ", %eax\n\tsyscall");
#else
    __asm__ volatile("mov $" number_text(__NR_rt_sigreturn) ", %eax\n\tint $0x80");
#endif
}
#define DAYSTEP_RESTORER return_from_handler
#endif

// The record that rt_sigaction takes. The kernel's user headers give it on some processors only
// (on i386 and 32-bit ARM their sigaction is the older record of the sigaction call, its mask
// first and 32 bits wide), so this one record serves all: the restorer's place where the
// processor has SA_RESTORER, the mask as the kernel's 64-bit sigset of unsigned longs.
struct kernel_action {
    void (*handler)(int);
    unsigned long flags;
#if defined(SA_RESTORER)
    void (*restorer)(void);
#endif
    unsigned long mask[64 / (8 * sizeof(unsigned long))];
};

long linux_set_handler(int signal, void (*handler)(int), unsigned long flags) {
    struct kernel_action action = {0};
    action.handler = handler;
    action.flags = flags;
#if defined(DAYSTEP_RESTORER)
    action.flags |= SA_RESTORER;
    action.restorer = DAYSTEP_RESTORER;
#endif
#if defined(__i386__)
    // For a handler without SA_SIGINFO the i386 kernel lays out the older signal frame, which
    // rt_sigreturn cannot take back. With it the handler is given two more arguments, which a
    // handler of one ignores (on i386 the caller takes its arguments off the stack).
    action.flags |= SA_SIGINFO;
#endif
    return system_call4(__NR_rt_sigaction, signal, &action, 0, sizeof action.mask);
}

long linux_set_alternate_stack(void* base, unsigned long size) {
    stack_t stack = {0};
    stack.ss_sp = base;
    stack.ss_size = size;
    return system_call2(__NR_sigaltstack, &stack, 0);
}

long linux_raise(int signal) {
    long pid = system_call0(__NR_getpid);
    return system_call2(__NR_kill, pid, signal);
}

void linux_exit(int status) {
    for (;;) system_call1(__NR_exit_group, status);
}
