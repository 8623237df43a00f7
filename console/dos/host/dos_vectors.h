// The DOS build's interrupt vectors: the ones that start-up records and the exit path puts back
// (also read by the DOS test runner and the DOSBox tests, which check that every one is back),
// and the installing of handlers of other parts of the program than the layer (the screen layer's
// Ctrl-Break handler), beside the layer's own.
//
// Such a handler's entry stub is 16-bit assembly in the program's one code segment, entered with
// whatever DS the interrupted code had: it finds the program's data segment in the word
// dos_data_segment, which the DOS entry (dos_entry.S) fills and CS reaches from anywhere.
#pragma once

#include <stdint.h>

namespace dos::host {

// The division fault, the non-maskable interrupt, Ctrl-Break, DOS itself, Ctrl-C, the critical
// error, the floating-point emulator's 34h to 3Fh, and the coprocessor's error.
constexpr uint8_t saved_vectors[] = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34,
                                     0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B,
                                     0x3C, 0x3D, 0x3E, 0x3F, 0x75};
constexpr unsigned saved_vector_count = sizeof saved_vectors;
static_assert(saved_vector_count == 19);

// Makes the entry stub the handler of interrupt `number`, which must be one of the saved vectors:
// the exit path then puts the old handler back with all the others.
void install_entry(uint8_t number, void (*entry)());

}  // namespace dos::host
