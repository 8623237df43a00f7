#include "console/common/linux/plumbing_linux.h"

#include <asm/errno.h>
#include <asm/ioctls.h>
#include <asm/signal.h>
#include <asm/siginfo.h>
#include <asm/termbits.h>
#include <linux/poll.h>

#include "console/common/linux/signal_context.h"
#include "console/common/linux/system_calls.h"

extern "C" const char __executable_start[];  // set by the linker at the first byte of the image

namespace common::linux {
namespace {

// Stands for the layer's flag until install_signals names it.
volatile int noticed_before_install;
handlers layer_handlers = {nullptr, nullptr, &noticed_before_install};
unsigned faults_taken;  // install_signals's fault_signals
// The interrupt protocol's states as a signal handler on the program's own thread keeps them
// (interrupt_protocol.h): two flags and the layer's interrupt_noticed. waiting_in_read is set
// while a read waits: the read touches no output state, so the handler may take the exit path
// itself. A flag tested before the read call would leave a window in which the signal lands just
// before the call and the program waits on. A flag that a handler sets is an int, as
// sig_atomic_t is on Linux.
volatile int waiting_in_read;
volatile int exit_begun;
// Set by hand_interrupt_events_to.
void (*volatile interrupt_events_handed_to)();

void on_interrupt(int) {
    if (interrupt_events_handed_to != nullptr) {
        interrupt_events_handed_to();
        return;
    }
    if (exit_begun) return;
    if (waiting_in_read) {
        waiting_in_read = 0;
        layer_handlers.interrupt();
    }
    *layer_handlers.interrupt_noticed = 1;
}

void on_fault(int signal, siginfo_t* info, void* context) {
    const auto& at = *static_cast<const signal_context*>(context);
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    const fault_info fault{signal,         info->si_code, fault_pc(signal, address, at), address,
                           context_sp(at), is_division_trap(signal, at)};
    // On a processor whose division trap is SIGILL, a program that asked for the arithmetic
    // faults alone leaves any other SIGILL its default action: taken again at the same instruction.
    if (fault.signal == SIGILL && !fault.division_trap && (faults_taken & fault_memory) == 0) {
        linux_set_handler(SIGILL, SIG_DFL, 0);
        return;
    }
    layer_handlers.fault(fault);
}

void set_fault_handler(int signal, bool on_fault_stack) {
    // With SA_SIGINFO the kernel calls the handler with three arguments; the record holds it as
    // a plain handler, through the type that stands for any function.
    const auto any_function = reinterpret_cast<void (*)()>(on_fault);
    linux_set_handler(signal, reinterpret_cast<void (*)(int)>(any_function),
                      SA_SIGINFO | (on_fault_stack ? SA_ONSTACK : 0));
}

// Waits until the descriptor is ready, for a descriptor that the caller left non-blocking.
void wait_ready(int fd, short events) {
    while (linux_wait_ready(fd, events, -1, nullptr) == -EINTR) {
        if (*layer_handlers.interrupt_noticed) act_on_interrupt();
    }
}

}  // namespace

void install_signals(const handlers& to_call, unsigned faults, bool on_fault_stack) {
    layer_handlers = to_call;
    faults_taken = faults;
    linux_set_handler(SIGINT, on_interrupt, 0);  // no SA_RESTART: a blocked write returns EINTR
    // A closed pipe and a write past the file-size limit are failed writes (EPIPE, EFBIG), not
    // the end of the process.
    linux_set_handler(SIGPIPE, SIG_IGN, 0);
    linux_set_handler(SIGXFSZ, SIG_IGN, 0);
    const bool arithmetic = (faults & fault_arithmetic) != 0;
    if (arithmetic) {
        set_fault_handler(SIGFPE, on_fault_stack);
        if (division_trap_signal != 0) set_fault_handler(division_trap_signal, on_fault_stack);
    }
    if (faults & fault_memory) {
        set_fault_handler(SIGSEGV, on_fault_stack);
        set_fault_handler(SIGBUS, on_fault_stack);
        if (!(arithmetic && division_trap_signal == SIGILL)) set_fault_handler(SIGILL, on_fault_stack);
    }
}

void hand_interrupt_events_to(void (*noticed)()) { interrupt_events_handed_to = noticed; }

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
        long count = linux_read(fd, buffer, size);
        waiting_in_read = 0;
        if (count >= 0) {
            *got = static_cast<size_t>(count);
            return 0;
        }
        if (count == -EINTR) continue;
        if (count == -EAGAIN) {
            waiting_in_read = 1;
            wait_ready(fd, POLLIN);
            waiting_in_read = 0;
            continue;
        }
        *got = 0;
        return static_cast<int>(-count);
    }
}

int write_fd(int fd, const void* buffer, size_t size, size_t* written) {
    for (;;) {
        long count = linux_write(fd, buffer, size);
        if (count >= 0) {
            *written = static_cast<size_t>(count);
            // A terminal whose write the signal cut short returns the bytes taken so far.
            if (*written < size && *layer_handlers.interrupt_noticed && !exit_begun) return EINTR;
            return 0;
        }
        if (count == -EINTR) {
            act_on_interrupt();
            continue;
        }
        if (count == -EAGAIN) {
            wait_ready(fd, POLLOUT);
            continue;
        }
        *written = 0;
        return static_cast<int>(-count);
    }
}

bool is_char_device(int fd) { return linux_is_char_device(fd) == 1; }

bool is_terminal(int fd) {
    struct termios settings;
    return linux_ioctl(fd, TCGETS, &settings) == 0;
}

uintptr_t image_base() { return reinterpret_cast<uintptr_t>(__executable_start); }

void exit_process(int status) { linux_exit(status); }

}  // namespace common::linux
