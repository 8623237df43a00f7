#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // register names in ucontext_t
#endif
#include "console/common/linux/plumbing_linux.h"

#include "console/common/linux/fault_stack.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <ucontext.h>
#include <unistd.h>

extern "C" const char __executable_start[];  // set by the linker at the first byte of the image

namespace common::linux {
namespace {

// The layer's flag for a noticed interrupt is an int that a handler sets, as sig_atomic_t is.
static_assert(sizeof(sig_atomic_t) == sizeof(int));

// Stands for the layer's flag until install_signals names it.
volatile int noticed_before_install;
handlers layer_handlers = {nullptr, nullptr, &noticed_before_install};
// The interrupt protocol's states as a signal handler on the program's own thread keeps them
// (interrupt_protocol.h): two flags and the layer's interrupt_noticed. waiting_in_read is set
// while a read waits: the read touches no output state, so the handler may take the exit path
// itself. A flag tested before the read call would leave a window in which the signal lands just
// before the call and the program waits on.
volatile sig_atomic_t waiting_in_read;
volatile sig_atomic_t exit_begun;

// The alternate signal stack: a stack overflow leaves no room on the program's own stack.
FAULT_STACK_STORAGE unsigned char alternate_stack_area[fault_stack_size];

void on_interrupt(int) {
    if (exit_begun) return;
    if (waiting_in_read) {
        waiting_in_read = 0;
        layer_handlers.interrupt();
    }
    *layer_handlers.interrupt_noticed = 1;
}

uintptr_t context_pc(const ucontext_t* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(context->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

uintptr_t context_sp(const ucontext_t* context) {
#if defined(__x86_64__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_ESP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(context->uc_mcontext.sp);
#else
    (void)context;
    return 0;
#endif
}

void on_fault(int signal, siginfo_t* info, void* context) {
    const auto* ucontext = static_cast<const ucontext_t*>(context);
    fault_info fault{signal, info->si_code, context_pc(ucontext),
                     reinterpret_cast<uintptr_t>(info->si_addr), context_sp(ucontext)};
    layer_handlers.fault(fault);
}

// Waits until the descriptor is ready, for a descriptor that the caller left non-blocking.
void wait_ready(int fd, short events) {
    struct pollfd ready = {fd, events, 0};
    while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
        if (*layer_handlers.interrupt_noticed) act_on_interrupt();
    }
}

// An ignored signal runs no handler, so it needs none of the return trampoline that the C
// library's sigaction puts in every record (some 80 instructions a call): on x86-64 the system
// call takes the kernel's own record.
void ignore_signal(int signal) {
#if defined(__x86_64__) && defined(SYS_rt_sigaction)
    struct kernel_action {
        void (*handler)(int);
        unsigned long flags;
        void (*restorer)();
        uint64_t mask;
    };
    static const kernel_action ignore = {SIG_IGN, 0, nullptr, 0};
    syscall(SYS_rt_sigaction, signal, &ignore, nullptr, sizeof ignore.mask);
#else
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigaction(signal, &action, nullptr);
#endif
}

}  // namespace

void install_signals(const handlers& to_call, unsigned faults, bool alternate_stack) {
    layer_handlers = to_call;
    if (alternate_stack) {
        stack_t stack;
        stack.ss_sp = alternate_stack_area;
        stack.ss_size = sizeof alternate_stack_area;
        stack.ss_flags = 0;
        sigaltstack(&stack, nullptr);
    }
    // One record for every disposition, changed between the calls. A global, so that it starts
    // out zero (no signal masked) without being cleared.
    static struct sigaction action;
    action.sa_handler = on_interrupt;
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns EINTR
    sigaction(SIGINT, &action, nullptr);
    // A closed pipe and a write past the file-size limit are failed writes (EPIPE, EFBIG), not
    // the end of the process.
    ignore_signal(SIGPIPE);
    ignore_signal(SIGXFSZ);
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | (alternate_stack ? SA_ONSTACK : 0);
    if (faults & fault_arithmetic) {
        sigaction(SIGFPE, &action, nullptr);
#if defined(DAYSTEP_DIVISION_TRAP)
        // Where an integer division by zero does not trap, the build puts a trap instruction
        // before each one (a breakpoint: SIGTRAP at the trap), which is the division fault.
        sigaction(SIGTRAP, &action, nullptr);
#endif
    }
    if (faults & fault_memory) {
        sigaction(SIGSEGV, &action, nullptr);
        sigaction(SIGBUS, &action, nullptr);
        sigaction(SIGILL, &action, nullptr);
    }
}

void act_on_interrupt() {
    if (*layer_handlers.interrupt_noticed && !exit_begun) {
        *layer_handlers.interrupt_noticed = 0;
        layer_handlers.interrupt();
    }
}

void begin_exit() { exit_begun = 1; }

int read_fd(int fd, void* buffer, size_t size, size_t* got) {
    for (;;) {
        waiting_in_read = 1;
        act_on_interrupt();
        ssize_t count = read(fd, buffer, size);
        waiting_in_read = 0;
        if (count >= 0) {
            *got = static_cast<size_t>(count);
            return 0;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waiting_in_read = 1;
            wait_ready(fd, POLLIN);
            waiting_in_read = 0;
            continue;
        }
        *got = 0;
        return errno;
    }
}

int write_fd(int fd, const void* buffer, size_t size, size_t* written) {
    for (;;) {
        ssize_t count = write(fd, buffer, size);
        if (count >= 0) {
            *written = static_cast<size_t>(count);
            // A terminal whose write the signal cut short returns the bytes taken so far.
            if (*written < size && *layer_handlers.interrupt_noticed && !exit_begun) return EINTR;
            return 0;
        }
        if (errno == EINTR) {
            act_on_interrupt();
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_ready(fd, POLLOUT);
            continue;
        }
        *written = 0;
        return errno;
    }
}

// The C library's fstat copies the kernel's record into its own field by field, a hundred
// instructions; on x86-64 the two records are one layout, so the system call fills it directly.
bool is_char_device(int fd) {
    struct stat status;
#if defined(__x86_64__) && defined(SYS_fstat)
    static_assert(sizeof status == 144, "the x86-64 kernel's stat record");
    if (syscall(SYS_fstat, fd, &status) != 0) return false;
#else
    if (fstat(fd, &status) != 0) return false;
#endif
    return S_ISCHR(status.st_mode);
}

bool is_terminal(int fd) {
    struct termios settings;
    return tcgetattr(fd, &settings) == 0;
}

uintptr_t image_base() { return reinterpret_cast<uintptr_t>(__executable_start); }

void exit_process(int status) { _exit(status); }

}  // namespace common::linux
