// The DOS services that the layer needs, as a thin interface: read from a handle, write to a
// handle, "is this handle a character device", the keyboard-interrupt and division-fault
// handlers, the image base that places are counted from, and the end of the process. Each system
// has one implementation file beside this header; the layer above it includes no system header.
//
// Failures come back as DOS error numbers (0 means success), the numbers that land in
// `io_result`, so that every implementation reports in the same terms.
#pragma once

#include <stdint.h>

namespace dos::host {

// One read of up to size bytes; *got is 0 at the end of the input. A typed line from the console
// arrives with its CR LF, as DOS delivers it.
uint16_t read(uint16_t handle, uint8_t* buffer, uint16_t size, uint16_t* got);

// One write; *written may be less than size (see cut_short_by_interrupt).
uint16_t write(uint16_t handle, const uint8_t* buffer, uint16_t size, uint16_t* written);

// Returned by write: the keyboard interrupt cut the write short after *written bytes (fewer than
// size). No DOS error number and no failure of the device: the layer keeps the rest waiting, then
// calls act_on_interrupt, as for a write that the interrupt came to before any byte. DOS itself
// acts on the interrupt inside its own call and never returns it.
constexpr uint16_t cut_short_by_interrupt = 0xFFFF;

// The handle is a character device (a console, a printer, the null device), not a file or pipe.
bool is_char_device(uint16_t handle);

// Code addresses are reported as offsets from this address.
uintptr_t image_base();

struct events {
    // The keyboard interrupt is acted on; does not return.
    void (*interrupt)();
    // A division fault at the faulting instruction; does not return.
    void (*division_fault)(uintptr_t place);
};

void install_handlers(const events& to_call);

// Nonzero while a keyboard interrupt that arrived when the layer was not waiting in a read waits
// to be acted on. Every operation of the layer reads it, a load rather than a call, and calls
// act_on_interrupt when it is set.
extern volatile int interrupt_waiting;

// Acts on a keyboard interrupt that arrived while the layer was not waiting.
[[gnu::cold]] void act_on_interrupt();

// From here on a keyboard interrupt changes nothing.
void begin_exit();

[[noreturn]] void exit_process(uint8_t status);

}  // namespace dos::host
