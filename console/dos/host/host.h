// The DOS services that the layer needs, as a thin interface: read from a handle, write to a
// handle, "is this handle a character device", the keyboard-interrupt and division-fault
// handlers and the vectors they replace, the report's place of a code address, the report line,
// and the end of the process. Each system has one implementation file beside this header; the
// layer above it includes no system header.
//
// Failures come back as DOS error numbers (0 means success), the numbers that land in
// `io_result`, so that every implementation reports in the same terms.
//
// The keyboard interrupt follows the protocol of console/common/interrupt_protocol.h on every
// system: the system's notice (DOS's interrupt 23h, a console control event, SIGINT) runs the
// implementation's handler; interrupt_noticed is the layer's flag of a noticed interrupt,
// act_on_interrupt acts on it, begin_exit begins the exit path, and a write that the interrupt
// cuts short returns cut_short_by_interrupt.
#pragma once

#include <stdint.h>

#include "console/common/run_time_errors.h"
#include "console/dos/host/code_place.h"

namespace dos::host {

// A host on another system names its failures by the DOS error numbers of the same meaning, which
// are the run-time errors that they end a run with.
namespace run_time_error = common::run_time_error;

// One read of up to size bytes; *got is 0 at the end of the input. A typed line from the console
// arrives with its CR LF, as DOS delivers it.
uint16_t read(uint16_t handle, uint8_t* buffer, uint16_t size, uint16_t* got);

// One write; *written may be less than size (see cut_short_by_interrupt).
uint16_t write(uint16_t handle, const uint8_t* buffer, uint16_t size, uint16_t* written);

// Returned by write: the keyboard interrupt came while the write waited, which ended after
// *written bytes (fewer than size; on DOS, which restarts the write when the 23h handler returns,
// all of them). No DOS error number and no failure of the device: the layer keeps the rest
// waiting, then calls act_on_interrupt, as for a write that the interrupt came to before any byte.
constexpr uint16_t cut_short_by_interrupt = 0xFFFF;

// The handle is a character device (a console, a printer, the null device), not a file or pipe.
bool is_char_device(uint16_t handle);

// The report's segment and offset of a code address: the same from run to run, wherever the
// system loaded the program.
code_place place_of(uintptr_t code_address);

struct handlers {
    // The keyboard interrupt is acted on; does not return.
    void (*interrupt)();
    // A division fault at the faulting instruction; does not return.
    void (*division_fault)(uintptr_t place);
};

// Records the handlers that the layer's own replace, then installs the layer's.
void install_handlers(const handlers& to_call);

// Puts back every handler that install_handlers recorded, also any that other code installed
// meanwhile; on the exit path, after the output is handed on and before the report.
void restore_handlers();

// Nonzero while a keyboard interrupt that arrived when the layer was not waiting in a read waits
// to be acted on.
extern volatile int interrupt_noticed;

// Acts on a keyboard interrupt that arrived while the layer was not waiting.
[[gnu::cold]] void act_on_interrupt();

// From here on a keyboard interrupt changes nothing.
void begin_exit();

// The report line, its CR LF included, to standard output; a failure of it changes nothing.
void write_report(const uint8_t* line, uint16_t length);

[[noreturn]] void exit_process(uint8_t status);

}  // namespace dos::host
