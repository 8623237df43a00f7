// The frames that DOS builds on a program's stack, as the DOS system interface and the DOS test
// runner both read them. All fields are 16-bit words, lowest address first.
#pragma once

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
static_assert(sizeof(critical_error) == 24, "DOS's critical-error frame");

// The carry flag, which a DOS call sets when it fails (its error number then in AX).
constexpr uint16_t carry_flag = 0x0001;

}  // namespace dos::frames
