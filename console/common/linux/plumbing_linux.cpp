#include "console/common/linux/plumbing_linux.h"

#include <asm/errno.h>
#include <asm/ioctls.h>
#include <asm/signal.h>
#include <asm/siginfo.h>
#include <asm/termbits.h>
#include <linux/poll.h>

#include "console/common/interrupt_on_own_thread.h"
#include "console/common/linux/signal_context.h"
#include "console/common/linux/system_calls.h"

extern "C" const char __executable_start[];  // set by the linker at the first byte of the image

namespace common::linux {
namespace {

// Stands for the layer's flag until install_handlers names it.
volatile int noticed_before_install;
handlers layer_handlers = {nullptr, nullptr, &noticed_before_install};
unsigned faults_taken;  // install_handlers's fault_signals
// The interrupt protocol's states beside the layer's interrupt_noticed. A read is waiting from
// before its call: a state set after the call's test would leave a window in which the signal
// lands just before the call and the program waits on.
common::interrupt::on_own_thread<int> interrupt_states;
// Set by hand_interrupt_events_to.
void (*volatile interrupt_events_handed_to)();

void on_interrupt(int) {
    if (interrupt_events_handed_to != nullptr) {
        interrupt_events_handed_to();
        return;
    }
    interrupt_states.notice(*layer_handlers.interrupt_noticed, layer_handlers.interrupt);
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

void install_handlers(const handlers& to_call, unsigned faults, bool on_fault_stack) {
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
    interrupt_states.act_on(*layer_handlers.interrupt_noticed, layer_handlers.interrupt);
}

void begin_exit() { interrupt_states.begin_exit(); }

bool exit_begun() { return interrupt_states.exit_begun(); }

int read_fd(int fd, void* buffer, size_t size, size_t* got) {
    for (;;) {
        interrupt_states.begin_waiting();
        act_on_interrupt();
        long count = linux_read(fd, buffer, size);
        interrupt_states.end_waiting();
        if (count >= 0) {
            *got = static_cast<size_t>(count);
            return 0;
        }
        if (count == -EINTR) continue;
        if (count == -EAGAIN) {
            interrupt_states.begin_waiting();
            wait_ready(fd, POLLIN);
            interrupt_states.end_waiting();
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
            if (*written < size && *layer_handlers.interrupt_noticed && !exit_begun()) return EINTR;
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
