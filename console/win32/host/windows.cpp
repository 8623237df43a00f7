// Windows implementation of the console services: the standard handles, ReadFile and WriteFile
// with GetLastError's codes handed up unchanged (the layer maps them), the file type for the
// character-device test, the unhandled-exception filter for faults, the console control handler
// for control-C, and ExitProcess.
//
// The control handler runs on a thread of its own, while the main thread goes on. The two agree
// through one word, changed only by interlocked operations:
// - while the main thread runs, the handler only notes the event, and the layer acts on it at its
//   next operation;
// - while the main thread waits in ReadFile, the handler takes the exit path itself, so a read that
//   would wait for ever ends at once; the main thread, should its read return meanwhile, sees that
//   the handler has taken over and stops there for good, so only one thread ever runs the layer;
// - once the exit path has begun, a control-C event changes nothing.
#include "console/win32/host/host.h"

#include <windows.h>

namespace win32::host {
namespace {

events layer_events;

enum phase : LONG {
    running,             // the main thread runs the layer
    waiting_in_read,     // the main thread waits in ReadFile and touches nothing else
    interrupt_noticed,   // a control-C event waits for the layer's next operation
    taken_by_handler,    // the control handler runs the exit path
    exit_begun,          // the exit path runs: control-C changes nothing
};

volatile LONG current_phase;

// Sets the phase to next if it is expected; false when the other thread changed it first.
bool change_phase(phase expected, phase next) {
    return InterlockedCompareExchange(&current_phase, next, expected) == expected;
}

// How long a console read that control-C aborted waits for the control handler, which the system
// starts on its own thread a moment later. A read aborted with no control-C behind it is the end
// of the input once the wait is over.
constexpr DWORD control_handler_delay_ms = 250;

BOOL WINAPI on_control(DWORD event) {
    if (event != CTRL_C_EVENT) return FALSE;  // the system's own handling: ends the process
    if (change_phase(running, interrupt_noticed)) return TRUE;
    if (change_phase(waiting_in_read, taken_by_handler)) layer_events.interrupt();
    return TRUE;  // already noticed, or the exit path runs
}

// The fault table, by exception code. Severity "error" is the code's two high bits both set.
uint16_t fault_error(DWORD code) {
    switch (code) {
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO: return 200;
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return 201;
        case EXCEPTION_STACK_OVERFLOW: return 202;
        case EXCEPTION_FLT_OVERFLOW: return 205;
        case EXCEPTION_FLT_UNDERFLOW:
        case EXCEPTION_FLT_DENORMAL_OPERAND: return 206;
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_STACK_CHECK: return 207;
        case EXCEPTION_INT_OVERFLOW: return 215;
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_ILLEGAL_INSTRUCTION: return 216;
        case EXCEPTION_PRIV_INSTRUCTION: return 218;
        default: return (code >> 30) == 3 ? 217 : 255;  // STATUS_CONTROL_C_EXIT is one of these
    }
}

LONG WINAPI on_fault(EXCEPTION_POINTERS* fault) {
    const EXCEPTION_RECORD* record = fault->ExceptionRecord;
    layer_events.fault(fault_error(record->ExceptionCode),
                       reinterpret_cast<uintptr_t>(record->ExceptionAddress));
    return EXCEPTION_CONTINUE_SEARCH;  // not reached: the layer's fault call ends the process
}

HANDLE as_windows(handle h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

handle standard_handle(standard which) {
    DWORD id = which == standard::input    ? STD_INPUT_HANDLE
               : which == standard::output ? STD_OUTPUT_HANDLE
                                           : STD_ERROR_HANDLE;
    return reinterpret_cast<handle>(GetStdHandle(id));
}

uint32_t read(handle from, uint8_t* buffer, uint32_t size, uint32_t* got) {
    const bool waits = change_phase(running, waiting_in_read);
    if (!waits) act_on_interrupt();  // a control-C event noticed since the layer last looked
    DWORD count = 0;
    DWORD error = ReadFile(as_windows(from), buffer, size, &count, nullptr) ? 0 : GetLastError();
    if (error != 0) count = 0;
    if (waits && error == ERROR_OPERATION_ABORTED) {
        Sleep(control_handler_delay_ms);  // still waiting_in_read: a control-C handler takes over
        error = 0;                        // else the read is the end of the input
    }
    // The control handler took the exit path while the read waited: it alone goes on.
    if (waits && !change_phase(waiting_in_read, running)) {
        for (;;) Sleep(INFINITE);
    }
    *got = count;
    return error;
}

uint32_t write(handle to, const uint8_t* buffer, uint32_t size, uint32_t* written) {
    DWORD count = 0;
    BOOL done = WriteFile(as_windows(to), buffer, size, &count, nullptr);
    *written = done ? count : 0;
    return done ? 0 : GetLastError();
}

bool is_char_device(handle h) { return GetFileType(as_windows(h)) == FILE_TYPE_CHAR; }

uintptr_t image_base() { return reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr)); }

void install_handlers(const events& to_call) {
    layer_events = to_call;
    SetUnhandledExceptionFilter(on_fault);
    SetConsoleCtrlHandler(on_control, TRUE);
}

void act_on_interrupt() {
    if (current_phase == interrupt_noticed) layer_events.interrupt();
}

void begin_exit() { InterlockedExchange(&current_phase, exit_begun); }

void exit_process(uint32_t status) { ExitProcess(status); }

}  // namespace win32::host
