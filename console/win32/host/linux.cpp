// Linux implementation of the Windows console services: descriptors 0, 1 and 2 stand for the
// standard handles, errno values are given the Windows codes of the same meaning, and signals
// stand for the unhandled-fault filter and the control-C event.
#include "console/win32/host/host.h"

#include <asm/errno.h>
#include <asm/signal.h>
#include <asm/siginfo.h>

#include "console/common/linux/plumbing_linux.h"

namespace win32::host {
namespace {

namespace px = common::linux;

handlers layer_handlers;

// A control-C event that arrived while the layer was not waiting in a read.
volatile int interrupt_noticed;

// Windows codes of the same meaning as the errno values of a failed call.
constexpr uint32_t error_invalid_handle = 6;
constexpr uint32_t error_access_denied = 5;
constexpr uint32_t error_read_fault = 30;
constexpr uint32_t error_gen_failure = 31;

uint32_t windows_error(int error) {
    switch (error) {
        case EBADF: return error_invalid_handle;
        case EACCES:
        case EPERM:
        case EISDIR: return error_access_denied;
        case EIO: return error_gen_failure;
        default: return error_read_fault;
    }
}

// The fault table, by signal and si_code.
uint16_t fault_error(const px::fault_info& fault) {
    if (fault.signal == SIGFPE) {
        switch (fault.code) {
            case FPE_INTOVF: return run_time_error::arithmetic_overflow;
            case FPE_FLTOVF: return run_time_error::float_overflow;
            case FPE_FLTUND: return run_time_error::float_underflow;
            case FPE_FLTRES:
            case FPE_FLTINV:
            case FPE_FLTSUB: return run_time_error::float_invalid;
            // FPE_INTDIV, FPE_FLTDIV and any other
            default: return run_time_error::division_by_zero;
        }
    }
    // The trap that the build puts before an integer division by zero where the processor's
    // division does not trap.
    if (fault.division_trap) return run_time_error::division_by_zero;
    // A segmentation fault close to the stack pointer is the stack running into its guard page.
    constexpr uintptr_t near_stack = 64 * 1024;
    if (fault.signal == SIGSEGV && fault.address + near_stack >= fault.sp &&
        fault.address <= fault.sp + near_stack)
        return run_time_error::stack_overflow;
    return run_time_error::protection_fault;
}

void on_fault(const px::fault_info& fault) { layer_handlers.fault(fault_error(fault), fault.pc); }

}  // namespace

handle standard_handle(standard which) { return static_cast<handle>(which); }

uint32_t read(handle from, uint8_t* buffer, uint32_t size, uint32_t* got) {
    size_t count = 0;
    int error = px::read_fd(static_cast<int>(from), buffer, size, &count);
    *got = static_cast<uint32_t>(count);
    return error == 0 ? 0 : windows_error(error);
}

uint32_t write(handle to, const uint8_t* buffer, uint32_t size, uint32_t* written) {
    size_t count = 0;
    int error = px::write_fd(static_cast<int>(to), buffer, size, &count);
    *written = static_cast<uint32_t>(count);
    if (error == EINTR) return error_operation_aborted;  // cut short by the control-C event
    return error == 0 ? 0 : windows_error(error);
}

bool is_char_device(handle h) { return px::is_char_device(static_cast<int>(h)); }

uintptr_t image_base() { return px::image_base(); }

void install_handlers(const handlers& to_call) {
    layer_handlers = to_call;
    px::set_up_fault_stack();
    px::install_signals({to_call.interrupt, on_fault, &interrupt_noticed},
                        px::fault_arithmetic | px::fault_memory,
                        /*on_fault_stack=*/true);
}

void act_on_interrupt() { px::act_on_interrupt(); }

void begin_exit() { px::begin_exit(); }

void exit_process(uint32_t status) { px::exit_process(static_cast<int>(status)); }

}  // namespace win32::host
