// The runner's side of the interrupt 21h calls that hooks.S takes: what the program writes, the
// vectors it sets and puts back, its report and exit, and the faults raised as DOS would raise
// them.
#include "tests/harness/dos_runner/hooks.h"

#include "console/dos/host/dos_frames.h"
#include "tests/harness/dos_runner/dos.h"

case_record record;
case_setup setup;

extern "C" {
uint16_t keys[key_room];
uint16_t key_count, next_key, keys_past_end;
// Where raised handlers return to (hooks.S).
void ctrl_c_returned();
void critical_error_returned();
void critical_error_left();
void break_returned();
void hook_16h();
}

namespace {

// The call handed to DOS, whose result hook_21h_returned reads: its function, and a write's bytes.
uint8_t function_with_dos;
uint16_t write_segment, write_offset;

// The failed call's own return, which the raised 24h frame replaces by critical_error_left.
dos::frames::interrupt_return critical_return;

// The caller's stack top at a raised 23h: where DOS goes on from when the handler returns.
uint16_t ctrl_c_caller_sp;

// A raised 1Bh runs on this stack, with the runner's data segment: the program's handler must
// find its own, as when the keyboard interrupt comes while other code runs.
uint16_t break_stack[128];
hook_frame break_caller;  // the program's interrupt 16h call, as the break came
hook_frame break_call;    // the registers that the 1Bh handler got

uint8_t high_byte(uint32_t reg) { return static_cast<uint8_t>(reg >> 8); }
uint8_t low_byte(uint32_t reg) { return static_cast<uint8_t>(reg); }
uint16_t word(uint32_t reg) { return static_cast<uint16_t>(reg); }

void set_word(uint32_t& reg, uint16_t value) { reg = (reg & 0xFFFF0000u) | value; }

uint32_t vectors_not_back() {
    uint32_t not_back = 0;
    for (unsigned i = 0; i < saved_vector_count; ++i)
        if (vector(saved_vectors[i]) != record.vectors_before[i]) not_back |= 1u << i;
    return not_back;
}

void keep_byte(uint8_t byte) {
    if (record.output_length == output_room)
        record.output_overflow = true;
    else
        record.output[record.output_length++] = byte;
}

void keep_output(uint16_t segment, uint16_t offset, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) keep_byte(far_byte(segment, offset + i));
}

// Words put on the caller's stack below its top, as an interrupt or DOS pushes them.
void push_on_caller(hook_frame* frame, const void* words, uint16_t size) {
    frame->sp = static_cast<uint16_t>(frame->sp - size);
    const uint16_t* word = static_cast<const uint16_t*>(words);
    for (uint16_t at = 0; at < size; at += 2) set_far_word(frame->ss, frame->sp + at, *word++);
}

// Words read from the caller's stack at its top and above.
void read_from_caller(const hook_frame* frame, void* words, uint16_t size) {
    uint16_t* word = static_cast<uint16_t*>(words);
    for (uint16_t at = 0; at < size; at += 2) *word++ = far_word(frame->ss, frame->sp + at);
}

// The return of the caller's interrupt 21h call, at its stack top.
dos::frames::interrupt_return caller_return(const hook_frame* frame) {
    dos::frames::interrupt_return into_program;
    read_from_caller(frame, &into_program, sizeof into_program);
    return into_program;
}

// Where a raised handler returns to: the runner's code, with the caller's flags.
dos::frames::interrupt_return into_runner(const hook_frame* frame, void (*returns_to)()) {
    return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(returns_to)), code_segment(),
            caller_return(frame).flags};
}

// Leaves for the handler of an interrupt: its address goes on the caller's stack for hooks.S to
// jump to, below the frame already put there.
hook_action jump_to_handler(hook_frame* frame, uint8_t number) {
    const uint32_t handler = vector(number);
    push_on_caller(frame, &handler, sizeof handler);
    return jump;
}

// Interrupt 23h as DOS raises it on a ^C seen in a read or as a write starts: the caller's
// registers as at its call, on its stack with the call's return at the top.
hook_action raise_ctrl_c(hook_frame* frame) {
    record.fault_raised = true;
    ctrl_c_caller_sp = frame->sp;
    const dos::frames::interrupt_return into_dos = into_runner(frame, ctrl_c_returned);
    push_on_caller(frame, &into_dos, sizeof into_dos);
    return jump_to_handler(frame, 0x23);
}

// A disk's block device header, which BP:SI points to for a disk error.
const uint8_t disk_device_header[18] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x08};

// Interrupt 24h as DOS raises it from inside the failed call: DOS's frame on the caller's stack
// (the registers at the call below the call's return, the handler's return to DOS below them).
// AH: a disk error in a write to the data area, which may be ignored, retried or failed; AL:
// drive C; DI: the error code; BP:SI: the device header. The frame's return into the program is
// the runner's critical_error_left, so that the runner sees the handler end when it returns
// there; the runner then goes on to the call's own return with the flags that the handler gave.
hook_action raise_critical_error(hook_frame* frame) {
    record.fault_raised = true;
    record.in_critical_handler = true;
    dos::frames::critical_error dos_frame;
    dos_frame.into_dos = into_runner(frame, critical_error_returned);
    dos_frame.ax = word(frame->eax);
    dos_frame.bx = word(frame->ebx);
    dos_frame.cx = word(frame->ecx);
    dos_frame.dx = word(frame->edx);
    dos_frame.si = word(frame->esi);
    dos_frame.di = word(frame->edi);
    dos_frame.bp = word(frame->ebp);
    dos_frame.ds = frame->ds;
    dos_frame.es = frame->es;
    critical_return = caller_return(frame);
    dos_frame.into_program = into_runner(frame, critical_error_left);
    // The call's return is at the top already: the rest goes below it.
    frame->sp = static_cast<uint16_t>(frame->sp + sizeof dos_frame.into_program);
    push_on_caller(frame, &dos_frame, sizeof dos_frame);
    set_word(frame->eax, 0x3F02);
    set_word(frame->edi, setup.critical_code);
    set_word(frame->ebp, data_segment());
    set_word(frame->esi, offset_of(disk_device_header));
    return jump_to_handler(frame, 0x24);
}

bool same_registers(const hook_frame& a, const hook_frame& b) {
    return a.eax == b.eax && a.ebx == b.ebx && a.ecx == b.ecx && a.edx == b.edx && a.esi == b.esi &&
           a.edi == b.edi && a.ebp == b.ebp && a.ds == b.ds && a.es == b.es;
}

}  // namespace

void begin_case() {
    record = case_record{};
    record.critical_answer = -1;
    for (unsigned i = 0; i < saved_vector_count; ++i)
        record.vectors_before[i] = vector(saved_vectors[i]);
}

extern "C" hook_action hook_21h_called(hook_frame* frame) {
    const uint8_t function = high_byte(frame->eax);
    if (record.in_critical_handler && record.handler_call_count < max_handler_calls)
        record.handler_calls[record.handler_call_count++] = function;
    switch (function) {
    case 0x3F:
        if (setup.to_raise == fault::ctrl_c && !record.fault_raised) return raise_ctrl_c(frame);
        return pass_on;
    case 0x40:
        if (word(frame->ebx) != 1) return pass_on;
        // Before any byte, and before the write is counted: it is counted once DOS restarts it.
        if (setup.to_raise == fault::ctrl_c_at_write && !record.fault_raised) return raise_ctrl_c(frame);
        if (record.writes < max_writes) record.write_sizes[record.writes] = word(frame->ecx);
        ++record.writes;
        if (setup.to_raise == fault::critical_error && !record.fault_raised)
            return raise_critical_error(frame);
        function_with_dos = function;
        write_segment = frame->ds;
        write_offset = word(frame->edx);
        return call_dos;
    case 0x44:
        if (word(frame->eax) != 0x4400 || word(frame->ebx) != 1) return pass_on;
        if (setup.answer_device) {
            record.device_asked = true;
            record.device_information = setup.device_information;
            set_word(frame->eax, setup.device_information);  // AX as DOSBox leaves it
            set_word(frame->edx, setup.device_information);
            const uint16_t flags = caller_return(frame).flags & ~carry_flag;
            set_far_word(frame->ss, frame->sp + offsetof(dos::frames::interrupt_return, flags), flags);
            return resume;
        }
        function_with_dos = function;
        return call_dos;
    case 0x25:
        if (record.vector_set_count < max_vector_sets)
            record.vector_sets[record.vector_set_count++] = low_byte(frame->eax);
        return pass_on;
    case 0x06:
        if (low_byte(frame->edx) != 0xFF) {
            ++record.report_calls;
            if (vectors_not_back() != 0) ++record.early_reports;
            keep_byte(low_byte(frame->edx));
            if (setup.keep_report) {
                frame->eax = (frame->eax & 0xFFFFFF00u) | low_byte(frame->edx);  // as DOS returns
                return resume;
            }
        }
        return pass_on;
    case 0x4C:
        record.exit_seen = true;
        record.exit_code = low_byte(frame->eax);
        record.not_back_at_exit = vectors_not_back();
        record.keys_untaken = next_key < key_count ? key_count - next_key : 0;
        if (setup.scan_stack) {
            uint16_t at = (setup.stack_low + 1) & 0xFFFE;
            while (at < frame->sp && far_word(frame->ss, at) == stack_pattern) at += 2;
            record.stack_scanned = true;
            record.stack_touched = at;
        }
        return pass_on;
    default:
        return pass_on;
    }
}

// After a call handed to DOS: the bytes a write took are kept, or the word that 4400h gave, and the
// caller gets DOS's flags.
extern "C" hook_action hook_21h_returned(hook_frame* frame) {
    if ((frame->flags & carry_flag) == 0) {
        if (function_with_dos == 0x40) keep_output(write_segment, write_offset, word(frame->eax));
        if (function_with_dos == 0x44) {
            record.device_asked = true;
            record.device_information = word(frame->edx);
        }
    }
    constexpr uint16_t status_flags = 0x08D5;  // OF SF ZF AF PF CF
    const uint16_t flags = (caller_return(frame).flags & ~status_flags) | (frame->flags & status_flags);
    set_far_word(frame->ss, frame->sp + offsetof(dos::frames::interrupt_return, flags), flags);
    return resume;
}

// The 23h handler returned, so DOS goes on with the read or write it interrupted, from its start.
extern "C" hook_action hook_23h_returned(hook_frame* frame) {
    record.ctrl_c_returned = true;
    frame->sp = ctrl_c_caller_sp;  // after an IRET or a RETF alike
    return hook_21h_called(frame);
}

// The 24h handler returned to DOS instead of to the failed call: its answer is kept, and the call
// fails as DOS fails it (error 83, "fail on interrupt 24h") with the registers DOS saved.
extern "C" hook_action hook_24h_returned(hook_frame* frame) {
    record.in_critical_handler = false;
    record.critical_answer = low_byte(frame->eax);
    dos::frames::critical_error dos_frame;
    // The handler's IRET took the return into DOS: the saved registers are at the top.
    frame->sp = static_cast<uint16_t>(frame->sp - sizeof dos_frame.into_dos);
    read_from_caller(frame, &dos_frame, sizeof dos_frame);
    frame->sp = static_cast<uint16_t>(frame->sp + sizeof dos_frame - sizeof dos_frame.into_program);
    set_word(frame->eax, 83);
    set_word(frame->ebx, dos_frame.bx);
    set_word(frame->ecx, dos_frame.cx);
    set_word(frame->edx, dos_frame.dx);
    set_word(frame->esi, dos_frame.si);
    set_word(frame->edi, dos_frame.di);
    set_word(frame->ebp, dos_frame.bp);
    frame->ds = dos_frame.ds;
    frame->es = dos_frame.es;
    const uint16_t flags = dos_frame.into_program.flags | carry_flag;
    set_far_word(frame->ss, frame->sp + offsetof(dos::frames::interrupt_return, flags), flags);
    return resume;
}

// The 24h handler returned to the failed call, through the frame's return into the program: on to
// the call's own return, with the registers and flags that the handler left.
extern "C" hook_action hook_24h_left(hook_frame* frame) {
    record.in_critical_handler = false;
    dos::frames::interrupt_return into_program = critical_return;
    into_program.flags = word(frame->flags);
    push_on_caller(frame, &into_program, sizeof into_program);
    return resume;
}

// Ctrl-Break as the BIOS raises it from its keyboard interrupt: interrupt 1Bh, entered with
// interrupts off on another stack and data segment than the program's, and the key 0000h in the
// break's place, which the program's interrupt 16h call then gets when it is taken again.
extern "C" hook_action hook_16h_break(hook_frame* frame) {
    record.break_raised = true;
    keys[next_key] = 0x0000;
    break_caller = *frame;
    dos::frames::interrupt_return into_runner_again = into_runner(frame, break_returned);
    into_runner_again.flags &= ~0x0200;  // the keyboard interrupt runs with interrupts off
    frame->ss = data_segment();
    frame->sp = offset_of(break_stack + sizeof break_stack / sizeof break_stack[0]);
    frame->ds = data_segment();
    frame->es = data_segment();
    break_call = *frame;
    push_on_caller(frame, &into_runner_again, sizeof into_runner_again);
    return jump_to_handler(frame, 0x1B);
}

// The 1Bh handler returned: the program's interrupt 16h call goes on from its start.
extern "C" hook_action hook_break_returned(hook_frame* frame) {
    record.break_returned_intact = same_registers(*frame, break_call) && frame->sp == break_call.sp;
    *frame = break_caller;
    const uint32_t hook = static_cast<uint32_t>(code_segment()) << 16 |
                          static_cast<uint16_t>(reinterpret_cast<uintptr_t>(hook_16h));
    push_on_caller(frame, &hook, sizeof hook);
    return jump;
}
