// The Windows plumbing that both console layers' Windows system interfaces share: the standard
// handles, ReadFile and WriteFile with GetLastError's codes handed up unchanged (each layer maps
// them its own way), the file-type test, the image base, the console control handler and its
// hand-over between the control thread and the main thread, the unhandled-exception filter, and
// ExitProcess.
//
// Only the layers' system interfaces and ntable's Windows system side include this; it declares
// nothing from a system header, so the layers above stay free of them.
//
// The control handler runs on a thread of its own, while the main thread goes on. The two agree
// through one word, the run's state in the interrupt protocol
// (console/common/interrupt_protocol.h), changed only by interlocked operations. A main thread
// whose read returns after the handler has acted on an interrupt (waiting_in_read to acted_on)
// stops there for good, so only one thread ever runs the layer.
#pragma once

#include <stdint.h>

namespace common::windows {

using handle = void*;

enum class standard { input, output, error };

handle standard_handle(standard which);

// One ReadFile of up to size bytes; *got is 0 at the end of the input. A console read that a
// control event aborted is either taken over by the control handler or the end of the input.
uint32_t read(handle from, uint8_t* buffer, uint32_t size, uint32_t* got);

// One WriteFile; *written may be less than size.
uint32_t write(handle to, const uint8_t* buffer, uint32_t size, uint32_t* written);

// The handle's file type is the character type (a console, the null device).
bool is_char_device(handle h);

// The address at which the program's image starts: code addresses are reported as offsets from
// it, the same from run to run wherever the system loads the program.
uintptr_t image_base();

// The console control events that are the layer's interrupt; any other keeps the system's own
// handling (which ends the process).
enum control_events : unsigned {
    control_c = 1u,      // CTRL_C_EVENT
    control_break = 2u,  // CTRL_BREAK_EVENT
};

struct handlers {
    // The interrupt is acted on; does not return.
    void (*interrupt)();
    // An exception that reached the unhandled-exception filter: its code and the faulting
    // instruction. Does not return for a fault the layer reports; returning leaves the exception
    // to the system.
    void (*fault)(uint32_t exception_code, uintptr_t place);
    // Where the control handler records an interrupt that it cannot act on at once: the layer's
    // own flag, which its operations read (a load, not a call) before act_on_interrupt; none
    // (nullptr) for a layer that calls act_on_interrupt at every operation.
    volatile int* interrupt_noticed;
};

// The unhandled-exception filter, and the control handler for the chosen events.
void install_handlers(const handlers& to_call, unsigned interrupt_events);

// From here on the interrupt events go to `noticed` instead of the layer: for a program that
// watches for them itself (ntable's Ctrl-Break, which ends its wait for a key). It runs on the
// control handler's thread, so it only records the event.
void hand_interrupt_events_to(void (*noticed)());

// The control handler that install_handlers installs, as the system calls it on its control
// thread: nonzero when it takes the event; one that it takes while the main thread waits in a read
// runs the exit path and does not return. Named here for a test fixture that calls it with
// CTRL_BREAK_EVENT, which Wine never raises.
int __stdcall on_control(unsigned long event);

// Acts on an interrupt noticed while the layer was not waiting, unless the exit path has begun.
void act_on_interrupt();

// From here on a control event changes nothing.
void begin_exit();

// The exit path has begun (begin_exit).
bool exit_begun();

[[noreturn]] void exit_process(uint32_t status);

}  // namespace common::windows
