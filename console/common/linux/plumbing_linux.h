// The Linux plumbing that both console layers' Linux system interfaces share: retrying reads and
// writes on file descriptors, the device test, the image base, process exit, and the signal
// handling that turns a keyboard interrupt or a processor fault into a call back into the layer.
// Its system calls are system_calls.h's; its records and numbers the kernel's own headers, for
// each processor.
//
// Only the layers' own host files and ntable's Linux system side include this; it declares
// nothing from a system header, so the layers above stay free of them.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace common::linux {

// What a fault handler learns about the fault: the signal, its si_code, the faulting instruction,
// the faulting data address and the stack pointer at the fault; and whether it is the trap that
// the build puts before an integer division by zero where the processor's division does not trap
// (SIGTRAP at a breakpoint, or on 32-bit ARM SIGILL at the undefined instruction of that trap).
struct fault_info {
    int signal;
    int code;
    uintptr_t pc;
    uintptr_t address;
    uintptr_t sp;
    bool division_trap;
};

struct handlers {
    // Called when the keyboard interrupt (SIGINT) is acted on; does not return.
    void (*interrupt)();
    // Called from the handler of a fault signal; does not return.
    void (*fault)(const fault_info&);
    // Where the SIGINT handler records an interrupt that it cannot act on at once: the layer's
    // own flag, which each of its operations reads (a load, not a call) before act_on_interrupt.
    volatile int* interrupt_noticed;
};

enum fault_signals : unsigned {
    // SIGFPE, and where the build traps a division by zero, that trap's signal (SIGTRAP; SIGILL on
    // 32-bit ARM, where a SIGILL that is not the trap keeps its default action unless
    // fault_memory is asked too)
    fault_arithmetic = 1u,
    fault_memory = 2u,  // SIGSEGV, SIGBUS, SIGILL
};

// Installs SIGINT (no SA_RESTART, so a blocked write returns EINTR), SIG_IGN for SIGPIPE and
// SIGXFSZ, and the chosen fault handlers; on the fault stack when asked (so that a stack
// overflow can still be reported), which set_up_fault_stack must have set up first.
void install_signals(const handlers& to_call, unsigned faults, bool on_fault_stack);

// Sets up the fault stack, the alternate signal stack of the handlers installed on it (SA_ONSTACK):
// a stack overflow leaves no room on the program's own stack. Its memory is in the program only
// where this is called (zembra's layer, ntable's screen side).
void set_up_fault_stack();

// From here on SIGINT goes to `noticed` instead of the layer: for a program that watches for it
// itself (ntable's Ctrl-Break, which ends its wait for a key). It runs in the signal handler, so
// it only records the notice.
void hand_interrupt_events_to(void (*noticed)());

// Acts on a keyboard interrupt noticed while the layer was not waiting, unless the exit path has
// begun.
void act_on_interrupt();

// From here on a keyboard interrupt changes nothing.
void begin_exit();

// One read: retried on EINTR (an interrupt that arrives while waiting is acted on inside the
// handler itself), waited for with poll on EAGAIN. Returns 0 or the errno value.
int read_fd(int fd, void* buffer, size_t size, size_t* got);

// One write: retried on EINTR unless a keyboard interrupt is to be acted on, waited for with poll
// on EAGAIN. Returns 0 or the errno value; *written may be less than size. EINTR with *written
// the bytes taken (fewer than size) is a write that a keyboard interrupt cut short: it is not
// acted on yet, so that the caller can first keep the rest waiting, then call act_on_interrupt.
int write_fd(int fd, const void* buffer, size_t size, size_t* written);

bool is_char_device(int fd);
bool is_terminal(int fd);

// The address at which the program's executable image starts, so that code addresses can be
// reported as offsets that stay the same from run to run.
uintptr_t image_base();

[[noreturn]] void exit_process(int status);

}  // namespace common::linux
