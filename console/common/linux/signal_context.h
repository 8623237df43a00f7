// The context that the kernel hands a handler installed with SA_SIGINFO (its third argument), on
// each processor: where the interrupted code was (its program counter and stack pointer), and
// whether the signal is the trap that the build puts before an integer division by zero where the
// processor's division does not trap (DAYSTEP_DIVISION_TRAP). The records are the kernel's own
// (asm/ucontext.h, asm/sigcontext.h); 32-bit ARM's kernel headers give the signal context but not
// the ucontext record around it, which is the project's own, as the kernel lays it out.
#pragma once

#include <asm/signal.h>
#include <stdint.h>

#include <asm/sigcontext.h>
#if !defined(__arm__)
#include <asm/ucontext.h>
#endif
#if defined(__powerpc64__)
#include <asm/ptrace.h>
#endif

namespace common::linux {

#if defined(__arm__)
struct signal_context {
    unsigned long uc_flags;
    signal_context* uc_link;
    stack_t uc_stack;
    struct sigcontext uc_mcontext;
};
#else
using signal_context = struct ucontext;
#endif

inline uintptr_t context_pc(const signal_context& at) {
    const auto& m = at.uc_mcontext;
#if defined(__x86_64__)
    return m.rip;
#elif defined(__i386__)
    return m.eip;
#elif defined(__aarch64__)
    return m.pc;
#elif defined(__arm__)
    return m.arm_pc;
#elif defined(__riscv)
    return m.sc_regs.pc;
#elif defined(__powerpc64__)
    return m.gp_regs[PT_NIP];
#elif defined(__s390x__)
    return m.regs.psw.addr;
#else
#error "the program counter of this processor's signal context is not known"
#endif
}

inline uintptr_t context_sp(const signal_context& at) {
    const auto& m = at.uc_mcontext;
#if defined(__x86_64__)
    return m.rsp;
#elif defined(__i386__)
    return m.esp;
#elif defined(__aarch64__)
    return m.sp;
#elif defined(__arm__)
    return m.arm_sp;
#elif defined(__riscv)
    return m.sc_regs.sp;
#elif defined(__powerpc64__)
    return m.gp_regs[PT_R1];
#elif defined(__s390x__)
    return m.regs.gprs[15];
#else
#error "the stack pointer of this processor's signal context is not known"
#endif
}

// The faulting instruction of a fault: the context's program counter, but on IBM Z, where an
// arithmetic or operation exception leaves the program counter after the instruction, the
// instruction's address that the kernel gives as the signal's address (si_addr) for SIGFPE and
// SIGILL. (For SIGSEGV and SIGBUS si_addr is the data address, and the program counter the
// instruction's on every processor.)
inline uintptr_t fault_pc([[maybe_unused]] int signal, [[maybe_unused]] uintptr_t signal_address,
                          const signal_context& at) {
#if defined(__s390x__)
    if (signal == SIGFPE || signal == SIGILL) return signal_address;
#endif
    return context_pc(at);
}

// The signal of the division trap: a breakpoint (SIGTRAP) on 64-bit ARM, RISC-V and POWER; on
// 32-bit ARM an undefined instruction (SIGILL), told from any other by the instruction itself. 0
// where the division faults by itself (SIGFPE).
#if defined(DAYSTEP_DIVISION_TRAP) && defined(__arm__)
constexpr int division_trap_signal = SIGILL;
#elif defined(DAYSTEP_DIVISION_TRAP)
constexpr int division_trap_signal = SIGTRAP;
#else
constexpr int division_trap_signal = 0;
#endif

inline bool is_division_trap(int signal, [[maybe_unused]] const signal_context& at) {
    if (division_trap_signal == 0 || signal != division_trap_signal) return false;
#if defined(__arm__)
    // GCC's trap: udf #255 in Thumb code (the T bit of the status register), udf #0xf0 in ARM
    // code. The instruction at the program counter is readable: it was just fetched.
    constexpr unsigned long thumb_state = 1ul << 5;
    if (at.uc_mcontext.arm_cpsr & thumb_state)
        return *reinterpret_cast<const volatile uint16_t*>(at.uc_mcontext.arm_pc) == 0xdeff;
    return *reinterpret_cast<const volatile uint32_t*>(at.uc_mcontext.arm_pc) == 0xe7f000f0;
#else
    return true;
#endif
}

}  // namespace common::linux
