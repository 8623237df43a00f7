#include "console/common/windows/plumbing_windows.h"

#include <windows.h>

#include "console/common/interrupt_protocol.h"

namespace common::windows {
namespace {

// Before install_handlers, a noticed interrupt lands here.
volatile int noticed_before_install;
handlers layer_handlers = {nullptr, nullptr, &noticed_before_install};
unsigned interrupt_events_taken;
void (*volatile interrupt_events_handed_to)();

// The run's state in the interrupt protocol, which both threads change: waiting_in_read is the
// main thread's wait in ReadFile, acted_on the control handler's run of the exit path.
volatile LONG current_state;

// Sets the state to next if it is expected; false when the other thread changed it first.
bool change_state(interrupt::state expected, interrupt::state next) {
    return InterlockedCompareExchange(&current_state, next, expected) == expected;
}

// How long a console read that a control event aborted waits for the control handler, which the
// system starts on its own thread a moment later. A read aborted with no event behind it is the
// end of the input once the wait is over.
constexpr DWORD control_handler_delay_ms = 250;

bool is_interrupt(DWORD event) {
    return (event == CTRL_C_EVENT && (interrupt_events_taken & control_c) != 0) ||
           (event == CTRL_BREAK_EVENT && (interrupt_events_taken & control_break) != 0);
}

LONG WINAPI on_fault(EXCEPTION_POINTERS* fault) {
    const EXCEPTION_RECORD* record = fault->ExceptionRecord;
    layer_handlers.fault(record->ExceptionCode,
                         reinterpret_cast<uintptr_t>(record->ExceptionAddress));
    return EXCEPTION_CONTINUE_SEARCH;  // a fault that the layer leaves to the system
}

HANDLE as_windows(handle h) { return static_cast<HANDLE>(h); }

}  // namespace

BOOL WINAPI on_control(DWORD event) {
    if (!is_interrupt(event)) return FALSE;  // the system's own handling: ends the process
    if (interrupt_events_handed_to != nullptr) {
        interrupt_events_handed_to();
        return TRUE;
    }
    if (change_state(interrupt::running, interrupt::noticed)) {
        if (layer_handlers.interrupt_noticed != nullptr) *layer_handlers.interrupt_noticed = 1;
        return TRUE;
    }
    if (change_state(interrupt::waiting_in_read, interrupt::acted_on)) layer_handlers.interrupt();
    return TRUE;  // already noticed, or the exit path runs
}

handle standard_handle(standard which) {
    DWORD id = which == standard::input    ? STD_INPUT_HANDLE
               : which == standard::output ? STD_OUTPUT_HANDLE
                                           : STD_ERROR_HANDLE;
    return GetStdHandle(id);
}

uint32_t read(handle from, uint8_t* buffer, uint32_t size, uint32_t* got) {
    const bool waits = change_state(interrupt::running, interrupt::waiting_in_read);
    if (!waits) act_on_interrupt();  // an interrupt noticed since the layer last looked
    DWORD count = 0;
    DWORD error = ReadFile(as_windows(from), buffer, size, &count, nullptr) ? 0 : GetLastError();
    if (error != 0) count = 0;
    if (waits && error == ERROR_OPERATION_ABORTED) {
        Sleep(control_handler_delay_ms);  // still waiting_in_read: a control handler takes over
        error = 0;                        // else the read is the end of the input
    }
    // The control handler took the exit path while the read waited: it alone goes on.
    if (waits && !change_state(interrupt::waiting_in_read, interrupt::running)) {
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

void install_handlers(const handlers& to_call, unsigned interrupt_events) {
    layer_handlers = to_call;
    interrupt_events_taken = interrupt_events;
    SetUnhandledExceptionFilter(on_fault);
    SetConsoleCtrlHandler(on_control, TRUE);
}

void hand_interrupt_events_to(void (*noticed)()) { interrupt_events_handed_to = noticed; }

void act_on_interrupt() {
    if (current_state == interrupt::noticed) layer_handlers.interrupt();
}

void begin_exit() { InterlockedExchange(&current_state, interrupt::exit_begun); }

bool exit_begun() { return current_state == interrupt::exit_begun; }

void exit_process(uint32_t status) { ExitProcess(status); }

}  // namespace common::windows
