// The Windows console services that the layer needs, as a thin interface. Each system has one
// implementation file beside this header; the layer above it includes no system header.
//
// Error codes are Windows system error codes (0 means success), so that every implementation
// reports a failure in the same terms and the layer maps them in one place.
#pragma once

#include <stdint.h>

#include "console/common/run_time_errors.h"

namespace win32::host {

// The fault table gives the run-time errors of faults.
namespace run_time_error = common::run_time_error;

using handle = intptr_t;

enum class standard { input, output, error };

// Windows error codes that the layer itself tells apart.
constexpr uint32_t error_broken_pipe = 109;
// A failed read with one of these is access denied.
constexpr uint32_t error_sharing_violation = 32;
constexpr uint32_t error_dir_not_empty = 145;
constexpr uint32_t error_already_exists = 183;
// Returned by write: a control-C event cut the write short after *written bytes (fewer than
// size). No failure of the device: the layer keeps the rest waiting, then calls act_on_interrupt,
// as for a write that the event interrupted before any byte. A system whose writes a control-C
// event cannot cut short never returns it.
constexpr uint32_t error_operation_aborted = 995;

handle standard_handle(standard which);

// One read call of up to size bytes; *got is 0 at the end of the input.
uint32_t read(handle from, uint8_t* buffer, uint32_t size, uint32_t* got);

// One write call; *written may be less than size (see error_operation_aborted).
uint32_t write(handle to, const uint8_t* buffer, uint32_t size, uint32_t* written);

// The handle's file type is the character type (a console, the null device).
bool is_char_device(handle h);

// Code addresses are reported as offsets from this address.
uintptr_t image_base();

struct handlers {
    // The console control-C event is acted on; does not return.
    void (*interrupt)();
    // A processor or system fault at place, already turned into its run-time error number;
    // does not return.
    void (*fault)(uint16_t error, uintptr_t place);
};

// The unhandled-fault filter and the control-C handler.
void install_handlers(const handlers& to_call);

// Acts on a control-C event that arrived while the layer was not waiting.
void act_on_interrupt();

// From here on a control-C event changes nothing.
void begin_exit();

[[noreturn]] void exit_process(uint32_t status);

}  // namespace win32::host
