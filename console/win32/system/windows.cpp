// Windows implementation of the console services, over the shared Windows plumbing: the standard
// handles, ReadFile and WriteFile with GetLastError's codes handed up unchanged (the layer maps
// them), the file type for the character-device test, the unhandled-exception filter for faults,
// the console control handler for control-C, and ExitProcess. Ctrl-Break keeps the system's own
// handling.
#include "console/win32/system/system.h"

#include <windows.h>

#include "console/common/windows/plumbing_windows.h"

namespace win32::system {
namespace {

namespace win = common::windows;

handlers layer_handlers;

// The fault table, by exception code. Severity "error" is the code's two high bits both set.
uint16_t fault_error(DWORD code) {
    switch (code) {
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO: return run_time_error::division_by_zero;
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return run_time_error::range_check;
        case EXCEPTION_STACK_OVERFLOW: return run_time_error::stack_overflow;
        case EXCEPTION_FLT_OVERFLOW: return run_time_error::float_overflow;
        case EXCEPTION_FLT_UNDERFLOW:
        case EXCEPTION_FLT_DENORMAL_OPERAND: return run_time_error::float_underflow;
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_STACK_CHECK: return run_time_error::float_invalid;
        case EXCEPTION_INT_OVERFLOW: return run_time_error::arithmetic_overflow;
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_ILLEGAL_INSTRUCTION: return run_time_error::protection_fault;
        case EXCEPTION_PRIV_INSTRUCTION: return run_time_error::privileged_instruction;
        // STATUS_CONTROL_C_EXIT is one of error severity.
        default:
            return (code >> 30) == 3 ? run_time_error::control_c : run_time_error::other_exception;
    }
}

// Every exception is reported: the layer's fault call ends the process.
void on_fault(uint32_t code, uintptr_t place) { layer_handlers.fault(fault_error(code), place); }

win::handle as_windows(handle h) { return reinterpret_cast<win::handle>(h); }

}  // namespace

handle standard_handle(standard which) {
    const win::standard id = which == standard::input    ? win::standard::input
                             : which == standard::output ? win::standard::output
                                                         : win::standard::error;
    return reinterpret_cast<handle>(win::standard_handle(id));
}

uint32_t read(handle from, uint8_t* buffer, uint32_t size, uint32_t* got) {
    return win::read(as_windows(from), buffer, size, got);
}

uint32_t write(handle to, const uint8_t* buffer, uint32_t size, uint32_t* written) {
    return win::write(as_windows(to), buffer, size, written);
}

bool is_char_device(handle h) { return win::is_char_device(as_windows(h)); }

uintptr_t image_base() { return win::image_base(); }

void install_handlers(const handlers& to_call) {
    layer_handlers = to_call;
    win::install_handlers({to_call.interrupt, on_fault, nullptr}, win::control_c);
}

void act_on_interrupt() { win::act_on_interrupt(); }

void begin_exit() { win::begin_exit(); }

bool exit_begun() { return win::exit_begun(); }

void exit_process(uint32_t status) { win::exit_process(status); }

}  // namespace win32::system
