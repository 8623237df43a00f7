// DOS build only: interrupt handlers of other parts of the program than the layer (the screen
// layer's Ctrl-Break handler), installed beside the layer's own.
//
// Such a handler's entry stub is 16-bit assembly in the program's one code segment, entered with
// whatever DS the interrupted code had: it finds the program's data segment in the word
// dos_data_segment, which the start-up code (dos_entry.S) fills and CS reaches from anywhere.
#pragma once

#include <stdint.h>

namespace dos::host {

// Makes the entry stub the handler of interrupt `number`, which must be one of the vectors that
// start-up recorded: the exit path then puts the old handler back with all the others.
void install_entry(uint8_t number, void (*entry)());

}  // namespace dos::host
