// DOS implementation of the DOS services: every service by interrupt 21h, and the layer's own
// handlers of interrupts 00h (division fault), 23h (keyboard interrupt) and 24h (critical device
// error), whose entry stubs in dos_entry.S give them the program's data segment.
//
// The code runs in two 16-bit segments: the code segment, the first after the program segment
// prefix, and one data segment holding constants, data, zeroed data and the stack (SS = DS = ES).
// A pointer is an offset in the data segment, a code address an offset in the code segment.
#include <stdint.h>

#include "console/common/interrupt_on_own_thread.h"
#include "console/dos/system/dos_vectors.h"
#include "console/dos/system/system.h"

// Set by the DOS entry in dos_entry.S.
extern "C" uint16_t dos_psp_segment;
uint16_t dos_psp_segment;

// The handlers' entry stubs, in dos_entry.S.
extern "C" void dos_division_fault_entry();
extern "C" void dos_keyboard_interrupt_entry();
extern "C" void dos_critical_error_entry();

namespace dos::system {
namespace {

// A DOS far address, as an interrupt vector holds it.
struct far_address {
    uint16_t offset;
    uint16_t segment;
};

// The handlers that the saved vectors held at start-up.
far_address saved_handlers[saved_vector_count];
bool handlers_installed;
handlers layer_handlers;
// The interrupt protocol's states beside interrupt_noticed: DOS raises interrupt 23h only inside
// a call of the program, on its own stack.
common::interrupt::on_own_thread<bool> interrupt_states;

// The offset of a point in the code segment.
uint16_t code_offset(void (*code)()) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(code));
}

uint16_t data_offset(const void* data) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data));
}

uint16_t code_segment() {
    uint16_t segment;
    asm("mov %%cs, %0" : "=r"(segment));
    return segment;
}

// Function 35h: the vector's handler. It comes back in ES, which the compiled code needs as it was.
far_address get_vector(uint8_t number) {
    far_address vector;
    asm volatile("pushw %%es\n\tint $0x21\n\tmov %%es, %1\n\tpopw %%es"
                 : "=b"(vector.offset), "=r"(vector.segment)
                 : "a"(uint16_t{0x3500} | number)
                 : "memory");
    return vector;
}

// Function 25h: the vector's handler from DS:DX, so DS holds the handler's segment for the call.
void set_vector(uint8_t number, far_address handler) {
    asm volatile("pushw %%ds\n\tmov %1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(uint16_t{0x2500} | number), "r"(handler.segment), "d"(handler.offset)
                 : "memory");
}

// A handle call, function 3Fh or 40h: BX the handle, CX the count, DS:DX the buffer. Returns the
// error number (0 on success); *count becomes the bytes moved.
uint16_t transfer(uint16_t function, uint16_t handle, uint16_t buffer, uint16_t size,
                  uint16_t* count) {
    uint16_t ax = function;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "b"(handle), "c"(size), "d"(buffer)
                 : "memory");
    *count = failed ? 0 : ax;
    return failed ? ax : 0;
}

}  // namespace

// The screen layer's; the layer's own three go in at once in install_handlers, in fewer bytes.
void hand_interrupt_events_to(void (*entry)()) {
    set_vector(ctrl_break_vector, {code_offset(entry), code_segment()});
}

volatile int interrupt_noticed;

uint16_t read(uint16_t handle, uint8_t* buffer, uint16_t size, uint16_t* got) {
    // A keyboard interrupt during this call ends the program from inside it.
    interrupt_states.begin_waiting();
    uint16_t result = transfer(0x3F00, handle, data_offset(buffer), size, got);
    interrupt_states.end_waiting();
    return result;
}

// A keyboard interrupt noticed inside the call: DOS restarted the write and finished it, and the
// layer acts on the interrupt now that it has returned, as after a write that the interrupt cut
// short (none of the bytes waits).
uint16_t write(uint16_t handle, const uint8_t* buffer, uint16_t size, uint16_t* written) {
    uint16_t result = transfer(0x4000, handle, data_offset(buffer), size, written);
    return result == 0 && interrupt_noticed ? cut_short_by_interrupt : result;
}

// Function 4400h: bit 7 of the device information word is set for a character device. A handle
// that DOS refuses is no device; its first write reports the error.
bool is_char_device(uint16_t handle) {
    uint16_t ax = 0x4400;
    uint16_t information;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=d"(information), "=@ccc"(failed) : "b"(handle));
    return !failed && (information & 0x80) != 0;
}

// The segment relative to the first code segment (the PSP's plus 10h) and the offset in it.
code_place place_of(uintptr_t code_address) {
    return {static_cast<uint16_t>(code_segment() - (dos_psp_segment + 0x10)),
            static_cast<uint16_t>(code_address)};
}

void install_handlers(const handlers& to_call) {
    layer_handlers = to_call;
    for (unsigned i = 0; i < saved_vector_count; ++i)
        saved_handlers[i] = get_vector(saved_vectors[i]);
    handlers_installed = true;
    const uint16_t code = code_segment();
    set_vector(0x00, {code_offset(dos_division_fault_entry), code});
    set_vector(0x23, {code_offset(dos_keyboard_interrupt_entry), code});
    set_vector(0x24, {code_offset(dos_critical_error_entry), code});
}

// All nineteen, whoever changed them since start.
void restore_handlers() {
    if (!handlers_installed) return;
    handlers_installed = false;
    for (unsigned i = 0; i < saved_vector_count; ++i)
        set_vector(saved_vectors[i], saved_handlers[i]);
}

void act_on_interrupt() { interrupt_states.act_on(interrupt_noticed, layer_handlers.interrupt); }

void begin_exit() { interrupt_states.begin_exit(); }

bool exit_begun() { return interrupt_states.exit_begun(); }

// Function 06h, one character per call: it follows redirection and makes no keyboard check, so
// no keyboard interrupt can cut the report short. (Its code FFh would read a key instead; the
// report holds none.)
void write_report(const uint8_t* line, uint16_t length) {
    for (uint16_t i = 0; i < length; ++i) {
        uint16_t ax = 0x0600;
        asm volatile("int $0x21" : "+a"(ax) : "d"(uint16_t{line[i]}));
    }
}

// Function 4Ch. The vectors go back first when the exit path could not put them back itself (an
// error raised while it ran): DOS frees the program's memory, where they point.
void exit_process(uint8_t status) {
    restore_handlers();
    asm volatile("int $0x21" : : "a"(uint16_t{0x4C00} | status));
    __builtin_unreachable();
}

}  // namespace dos::system

// Called by the stubs in dos_entry.S, on the program's data segment and stack.
extern "C" [[noreturn]] void dos_on_division_fault(uint32_t place) {
    dos::system::layer_handlers.division_fault(place);
    __builtin_unreachable();
}

// DOS raises the keyboard interrupt only inside a call of the program. Inside a read the exit path
// runs at once (the read touches no output state). Inside a write the interrupt is noted and DOS
// goes on with the write, so that the bytes it has taken are not handed on twice; the layer acts
// on it as the write returns (write above).
extern "C" void dos_on_keyboard_interrupt() {
    using namespace dos::system;
    interrupt_states.notice(interrupt_noticed, layer_handlers.interrupt);
}
