// The layer's own state and helpers, shared by its files and by nothing outside the layer.
#pragma once

#include <stdint.h>

#include "console/common/return_address.h"
#include "console/dos/console.h"
#include "console/dos/system/system.h"

namespace dos {

// The point of the main body after the call of check_io or halt_program in progress: the place of
// check_io's error and of an error found on the exit path after halt_program.
extern uintptr_t body_place;

// Called first by each operation that a main body calls for a statement: acts on a keyboard
// interrupt that arrived meanwhile (an interrupt ends the run with no report, so no place).
inline void enter_operation() {
    if (system::interrupt_noticed) system::act_on_interrupt();
}

// Called first by check_io and halt_program: notes the place after the call, then as
// enter_operation. Inlined, so the address is the operation's own return address.
[[gnu::always_inline]] inline void enter_placed_operation() {
    body_place = common::return_address();
    enter_operation();
}

// A stream operation's result: a failure becomes the pending I/O result.
inline void note_result(uint16_t result) {
    if (result != 0) io_result = result;
}

// The end of a statement: the stream's flush operation, if it has one and nothing failed.
inline void flush_stream(text_stream& stream) {
    if (io_result == 0 && stream.flush != nullptr) note_result(stream.flush(stream));
}

// The end by a keyboard interrupt: the exit path with status 255 and no report.
[[noreturn]] void end_by_interrupt();

// The operation console_start gives both standard streams: binds the handle's system transfer,
// flush and close for the stream's mode.
uint16_t open_handle(text_stream& stream);

}  // namespace dos
