// The DOS build's interrupt vectors: the ones that start-up records and the exit path puts back
// (also read by the DOS test runner and the DOSBox tests, which check that every one is back),
// and the hand-over of Ctrl-Break to another part of the program than the layer (the screen
// layer's), beside the layer's own handlers.
//
// Such a handler's entry stub is 16-bit assembly in the program's one code segment, entered with
// whatever DS the interrupted code had: it finds the program's data segment in the word
// dos_data_segment, which the DOS entry (dos_entry.S) fills and CS reaches from anywhere.
#pragma once

#include <stdint.h>

namespace dos::system {

// The division fault, the non-maskable interrupt, Ctrl-Break, DOS itself, Ctrl-C, the critical
// error, the floating-point emulator's 34h to 3Fh, and the coprocessor's error.
constexpr uint8_t saved_vectors[] = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34,
                                     0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B,
                                     0x3C, 0x3D, 0x3E, 0x3F, 0x75};
constexpr unsigned saved_vector_count = sizeof saved_vectors;
static_assert(saved_vector_count == 19);

// Interrupt 1Bh, which the BIOS raises at Ctrl-Break (and whose DOS handler leads DOS to raise the
// layer's keyboard interrupt, 23h).
constexpr uint8_t ctrl_break_vector = 0x1B;

// From here on Ctrl-Break goes to the entry stub `entry`, as the handler of interrupt 1Bh, instead
// of the layer: the hook that the Linux and Windows plumbing offer by the same name, for a program
// that watches for Ctrl-Break itself (ntable's, which ends its wait for a key). The stub only
// records the notice. 1Bh is a saved vector: the exit path puts the old handler back with the
// others.
void hand_interrupt_events_to(void (*entry)());

}  // namespace dos::system
