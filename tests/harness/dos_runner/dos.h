// The runner's way to DOS and to memory outside its data segment. Built with -m16: int and
// pointers are 32 bits wide, and a pointer is an offset in the runner's data segment (SS = DS = ES).
#pragma once

#include <stdint.h>

#include "console/dos/host/dos_frames.h"

struct dos_registers {
    uint16_t ax, bx, cx, dx, si, di, ds, es;
    uint16_t flags;  // as DOS returned them
};

// One call of interrupt 21h; the runner's own calls go past its hook (hooks.S).
extern "C" void dos_call(dos_registers* registers);

using dos::frames::carry_flag;

inline uint16_t data_segment() {
    uint16_t segment;
    asm("movw %%ds, %0" : "=r"(segment));
    return segment;
}

inline uint16_t code_segment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// A call with AX, BX, CX and DX as given and DS = ES = the runner's data; the result has the
// carry flag in `failed`.
struct dos_result {
    dos_registers registers;
    bool failed() const { return (registers.flags & carry_flag) != 0; }
    uint16_t ax() const { return registers.ax; }
};

inline dos_result service(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    dos_result result{{ax, bx, cx, dx, 0, 0, data_segment(), data_segment(), 0}};
    dos_call(&result.registers);
    return result;
}

// The offset of an object in the runner's data segment, as DOS takes it in DX.
inline uint16_t offset_of(const void* object) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object));
}

inline uint8_t far_byte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value) : "r"(segment), "r"(static_cast<uint32_t>(offset)) : "memory");
    return value;
}

inline uint16_t far_word(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
                 : "=r"(value) : "r"(segment), "r"(static_cast<uint32_t>(offset)) : "memory");
    return value;
}

inline void set_far_word(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%k2)"
                 :: "r"(segment), "r"(value), "r"(static_cast<uint32_t>(offset)) : "memory");
}

// An interrupt vector as the table at 0000:0000 holds it: offset in the low word, segment above.
inline uint32_t vector(uint8_t number) {
    const uint16_t at = static_cast<uint16_t>(number * 4);
    return static_cast<uint32_t>(far_word(0, at + 2)) << 16 | far_word(0, at);
}

// Fills count words from segment:0 with value (count up to 32,768).
inline void fill_far_words(uint16_t segment, uint32_t count, uint16_t value) {
    asm volatile("pushw %%es\n\tmovw %w0, %%es\n\txorl %%edi, %%edi\n\tcld\n\trep stosw\n\tpopw %%es"
                 : "+r"(segment), "+c"(count)
                 : "a"(value)
                 : "edi", "memory");
}
