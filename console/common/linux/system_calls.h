// The Linux system calls that the plumbing and ntable's terminal side make, as plain functions:
// each is one system call (linux_raise two) and returns what the kernel returns, a count or 0 on
// success and -errno on failure, never through a global errno. system_calls.c makes them; it
// is C, as the kernel's nolibc that it is built on in the release programs is.
//
// Includes no header at all, so that the C library's headers and nolibc's never meet in one file:
// records and numbers (signal numbers, ioctl requests, flags) come from the kernel's own headers
// where a caller needs them. Sizes are unsigned long, as wide as unsigned long on Linux; a signal set is
// the kernel's 64 bits.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

long linux_read(int fd, void* buffer, unsigned long size);
long linux_write(int fd, const void* buffer, unsigned long size);

// openat from the current folder; no mode (nothing is created).
long linux_open(const char* path, int flags);
long linux_close(int fd);

// fcntl F_DUPFD: a copy of fd on the lowest free descriptor from `lowest` up.
long linux_duplicate_from(int fd, int lowest);

long linux_ioctl(int fd, unsigned long request, void* argument);

// statx of the descriptor itself (AT_EMPTY_PATH), its type alone: 1 for a character device, 0
// for any other file.
long linux_is_char_device(int fd);

// ppoll of one descriptor: the events that came (nonzero), 0 when timeout_ns (negative: none)
// ran out first. With a signal mask, that mask holds while the call waits and the one before is
// back when it returns, so a signal blocked until the call can end the wait.
long linux_wait_ready(int fd, short events, long timeout_ns, const unsigned long long* signal_mask);

// A signal set as the kernel takes it: bit signal - 1 for each signal.
static inline unsigned long long linux_signal_bit(int signal) { return 1ull << (signal - 1); }

// rt_sigprocmask; `previous` may be null.
long linux_signal_mask(int how, const unsigned long long* set, unsigned long long* previous);

// rt_sigaction with no signal masked while the handler runs, and, where the processor needs one,
// the restorer that returns from the handler through rt_sigreturn. handler may be SIG_IGN's
// value; with SA_SIGINFO in flags the kernel calls it with the signal's information and context.
long linux_set_handler(int signal, void (*handler)(int), unsigned long flags);

// sigaltstack: the stack of the handlers installed with SA_ONSTACK.
long linux_set_alternate_stack(void* base, unsigned long size);

// The signal sent to the process itself (getpid, kill).
long linux_raise(int signal);

// exit_group: the process ends with the status.
__attribute__((noreturn)) void linux_exit(int status);

#ifdef __cplusplus
}
#endif
