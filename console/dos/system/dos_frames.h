// The frames that DOS builds on a program's stack, as the DOS system interface and the DOS test
// runner both read them. All fields are 16-bit words, lowest address first.
//
// The assembly entry stubs read the same frames by byte offsets, defined here beside the records
// and tied to them by static_assert, so that the two cannot drift apart.
#pragma once

// Byte offsets in the critical-error frame: the return into DOS, then the program's registers at
// its interrupt 21h call (AX first), then that call's own return.
#define DOS_CRITICAL_ERROR_INTO_DOS_SIZE 6
#define DOS_CRITICAL_ERROR_AX 6
#define DOS_CRITICAL_ERROR_PROGRAM_FLAGS 28
#define DOS_CRITICAL_ERROR_SIZE 30

// The carry flag, which a DOS call sets when it fails (its error number then in AX).
#define DOS_CARRY_FLAG 0x0001

#ifndef __ASSEMBLER__

#include <stddef.h>
#include <stdint.h>

namespace dos::frames {

// What an INT instruction pushes: the return address and the flags.
struct interrupt_return {
    uint16_t ip;
    uint16_t cs;
    uint16_t flags;
};

// The stack at the entry of the critical-error handler (interrupt 24h): DOS calls it from inside
// the program's interrupt 21h call, on the program's own stack.
struct critical_error {
    interrupt_return into_dos;  // where the handler returns to DOS
    // The program's registers at its interrupt 21h call, as DOS saved them.
    uint16_t ax, bx, cx, dx, si, di, bp, ds, es;
    interrupt_return into_program;  // the return of that interrupt 21h call
};
static_assert(sizeof(critical_error) == DOS_CRITICAL_ERROR_SIZE, "DOS's critical-error frame");
static_assert(sizeof(interrupt_return) == DOS_CRITICAL_ERROR_INTO_DOS_SIZE);
static_assert(offsetof(critical_error, ax) == DOS_CRITICAL_ERROR_AX);
static_assert(offsetof(critical_error, into_program.flags) == DOS_CRITICAL_ERROR_PROGRAM_FLAGS);

constexpr uint16_t carry_flag = DOS_CARRY_FLAG;

}  // namespace dos::frames

#endif  // __ASSEMBLER__
