// Windows implementation of the DOS services, over the shared Windows plumbing: handles 0, 1 and
// 2 stand for the standard input, output and error handles, Windows error codes become the DOS
// error numbers of the same meaning, Ctrl-C and Ctrl-Break are the keyboard interrupt, and the
// unhandled-exception filter takes the division fault.
#include "console/dos/system/system.h"

#include <windows.h>

#include "console/common/windows/plumbing_windows.h"
#include "console/dos/system/windows_errors.h"

namespace dos::system {
namespace {

namespace win = common::windows;

// The numbers that a failed read and a failed write share; 0 for any other failure. Windows
// codes 19 to 31 are DOS's critical errors.
uint16_t handle_error(DWORD code) {
    if (code == ERROR_ACCESS_DENIED || code == ERROR_INVALID_HANDLE)
        return static_cast<uint16_t>(code);
    if (run_time_error::is_critical_system_code(code))
        return run_time_error::of_critical_system_code(code);
    return 0;
}

win::handle standard_handle(uint16_t handle) {
    return win::standard_handle(handle == 0   ? win::standard::input
                                : handle == 1 ? win::standard::output
                                              : win::standard::error);
}

handlers layer_handlers;

// The division fault is every arithmetic exception of the processor, as SIGFPE is on Linux (a
// quotient too wide for its register is EXCEPTION_INT_OVERFLOW there).
bool is_division_fault(DWORD code) {
    switch (code) {
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_UNDERFLOW:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_STACK_CHECK: return true;
        default: return false;
    }
}

// Any other exception is left to the system.
void on_fault(uint32_t code, uintptr_t place) {
    if (is_division_fault(code)) layer_handlers.division_fault(place);
}

}  // namespace

volatile int interrupt_noticed;

// A pipe whose writer has gone is the end of the input.
uint16_t read_error(uint32_t code) {
    if (code == 0 || code == ERROR_BROKEN_PIPE) return 0;
    uint16_t number = handle_error(code);
    return number != 0 ? number : run_time_error::read_fault;
}

// A full disk and a pipe with no reader are the disk-full case, as a file or pipe that takes
// fewer bytes than given is (the layer tells that one apart). A pipe with no reader says so as
// "broken pipe" (109), "the pipe is being closed" (232) or "no process at the other end" (233).
uint16_t write_error(uint32_t code) {
    if (code == 0) return 0;
    uint16_t number = handle_error(code);
    if (number != 0) return number;
    if (code == ERROR_HANDLE_DISK_FULL || code == ERROR_DISK_FULL || code == ERROR_BROKEN_PIPE ||
        code == ERROR_NO_DATA || code == ERROR_PIPE_NOT_CONNECTED)
        return run_time_error::disk_full;
    return run_time_error::write_fault;
}

// The console's line mode already delivers a typed line with its CR LF.
uint16_t read(uint16_t handle, uint8_t* buffer, uint16_t size, uint16_t* got) {
    uint32_t count = 0;
    uint32_t code = win::read(standard_handle(handle), buffer, size, &count);
    *got = static_cast<uint16_t>(count);
    return read_error(code);
}

// A Windows write has no interrupted return: an interrupt noticed while it waited is acted on
// once it returns.
uint16_t write(uint16_t handle, const uint8_t* buffer, uint16_t size, uint16_t* written) {
    uint32_t count = 0;
    uint32_t code = win::write(standard_handle(handle), buffer, size, &count);
    *written = static_cast<uint16_t>(count);
    if (interrupt_noticed) act_on_interrupt();
    return write_error(code);
}

bool is_char_device(uint16_t handle) { return win::is_char_device(standard_handle(handle)); }

code_place place_of(uintptr_t code_address) {
    return place_in_image(code_address - win::image_base());
}

void install_handlers(const handlers& to_call) {
    layer_handlers = to_call;
    win::install_handlers({to_call.interrupt, on_fault, &interrupt_noticed},
                          win::control_c | win::control_break);
}

// A process's control handler and exception filter end with it: nothing to put back.
void restore_handlers() {}

void act_on_interrupt() { win::act_on_interrupt(); }

void begin_exit() { win::begin_exit(); }

bool exit_begun() { return win::exit_begun(); }

// One write: the one-character calls of DOS only pass its keyboard check, which Windows lacks.
void write_report(const uint8_t* line, uint16_t length) {
    uint32_t written = 0;
    win::write(standard_handle(1), line, length, &written);
}

void exit_process(uint8_t status) { win::exit_process(status); }

}  // namespace dos::system
