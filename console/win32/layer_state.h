// The layer's own state and helpers, shared by its files and by nothing outside the layer.
#pragma once

#include <stdint.h>

#include "console/win32/console.h"

namespace win32 {

// The run-time error record. A recorded error is never cleared.
struct error_record {
    bool recorded;
    uint16_t number;
    uintptr_t error_place;  // where the error was raised
    uintptr_t body_return;  // the place to which the main body would return
};

extern error_record error;

// The report stream (standard output, own buffer) and the two never-written error streams.
extern text_stream report;
extern text_stream error_output;
extern text_stream error_spare;

// The point of the main body after the layer call in progress: where a control-C event that is
// acted on during that call is reported.
extern uintptr_t body_place;

extern uintptr_t body_return;

// Called first by each operation that the main body calls: notes the place after the call (a
// control-C event acted on during the call is reported there), then acts on a control-C event
// that arrived meanwhile. Inlined, so the address is the operation's own return address.
[[gnu::always_inline]] inline void enter_placed_operation() {
    body_place = common::return_address();
    system::act_on_interrupt();
}

// Appends bytes to an output stream's buffer, writing it out by transfer whenever the bytes do not
// fit in the free space.
void put_bytes(text_stream& stream, const uint8_t* bytes, uint32_t count);

// Calls the flush operation of a stream that has one, unless an I/O result is pending.
void flush_stream(text_stream& stream);

// The I/O result of a failed read: the system's code as a console program reports it.
uint16_t read_error_result(uint32_t system_code);


}  // namespace win32
