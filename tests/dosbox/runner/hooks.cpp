// The runner's side of the interrupt 21h calls that hooks.S takes: what the program writes, the
// vectors it sets and puts back, its report and exit, and the faults raised as DOS would raise
// them.
#include "tests/dosbox/runner/hooks.h"

#include "console/dos/host/dos_frames.h"
#include "tests/dosbox/runner/dos.h"

case_record record;
case_setup setup;

extern "C" {
uint8_t keys[key_room];
uint16_t key_count, next_key, keys_past_end;
// Where raised handlers return to (hooks.S).
void ctrl_c_returned();
void critical_error_returned();
}

namespace {

// The 40h call handed to DOS, whose result hook_21h_returned reads.
uint16_t write_segment, write_offset;

// The caller's stack top at a raised 23h: where DOS goes on from when the handler returns.
uint16_t ctrl_c_caller_sp;

uint8_t high_byte(uint32_t reg) { return static_cast<uint8_t>(reg >> 8); }
uint8_t low_byte(uint32_t reg) { return static_cast<uint8_t>(reg); }
uint16_t word(uint32_t reg) { return static_cast<uint16_t>(reg); }

void set_word(uint32_t& reg, uint16_t value) { reg = (reg & 0xFFFF0000u) | value; }

uint32_t vectors_not_back() {
    uint32_t not_back = 0;
    for (int i = 0; i < watched_count; ++i)
        if (vector(watched_vectors[i]) != record.vectors_before[i]) not_back |= 1u << i;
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

// Words pushed on the caller's stack, as an interrupt or DOS pushes them.
void push_on_caller(hook_frame* frame, uint16_t value) {
    frame->sp -= 2;
    set_far_word(frame->ss, frame->sp, value);
}

// Leaves for a handler of the program with its interrupt return at the caller's stack top: the
// flags, the runner's code segment and where the handler returns to.
hook_action raise(hook_frame* frame, uint8_t number, void (*returns_to)(), uint16_t flags) {
    push_on_caller(frame, flags);
    push_on_caller(frame, code_segment());
    push_on_caller(frame, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(returns_to)));
    const uint32_t handler = vector(number);
    push_on_caller(frame, static_cast<uint16_t>(handler >> 16));
    push_on_caller(frame, static_cast<uint16_t>(handler));
    return jump;
}

uint16_t caller_flags(const hook_frame* frame) { return far_word(frame->ss, frame->sp + 4); }

// Interrupt 23h as DOS raises it on a ^C seen in a read: the caller's registers as at its call, on
// its stack with the call's return at the top.
hook_action raise_ctrl_c(hook_frame* frame) {
    record.fault_raised = true;
    ctrl_c_caller_sp = frame->sp;
    return raise(frame, 0x23, ctrl_c_returned, caller_flags(frame));
}

// A disk's block device header, which BP:SI points to for a disk error.
const uint8_t disk_device_header[18] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x08};

// Interrupt 24h as DOS raises it from inside the failed call: the program's registers at that call
// pushed below its return, the handler's own return to DOS below them. AH: a disk error in a write
// to the data area, which may be ignored, retried or failed; AL: drive C; DI: the error code.
hook_action raise_critical_error(hook_frame* frame) {
    record.fault_raised = true;
    dos::frames::critical_error saved{};
    saved.ax = word(frame->eax);
    saved.bx = word(frame->ebx);
    saved.cx = word(frame->ecx);
    saved.dx = word(frame->edx);
    saved.si = word(frame->esi);
    saved.di = word(frame->edi);
    saved.bp = word(frame->ebp);
    saved.ds = frame->ds;
    saved.es = frame->es;
    const uint16_t* words = &saved.ax;
    for (int i = 8; i >= 0; --i) push_on_caller(frame, words[i]);
    set_word(frame->eax, 0x3F02);
    set_word(frame->edi, setup.critical_code);
    set_word(frame->ebp, data_segment());
    set_word(frame->esi, offset_of(disk_device_header));
    return raise(frame, 0x24, critical_error_returned, caller_flags(frame));
}

}  // namespace

void begin_case() {
    record = case_record{};
    record.critical_answer = -1;
    for (int i = 0; i < watched_count; ++i) record.vectors_before[i] = vector(watched_vectors[i]);
}

extern "C" hook_action hook_21h_called(hook_frame* frame) {
    const uint8_t function = high_byte(frame->eax);
    switch (function) {
    case 0x3F:
        if (setup.to_raise == fault::ctrl_c && !record.fault_raised) return raise_ctrl_c(frame);
        return pass_on;
    case 0x40:
        if (word(frame->ebx) != 1) return pass_on;
        if (record.writes < max_writes) record.write_sizes[record.writes] = word(frame->ecx);
        ++record.writes;
        if (setup.to_raise == fault::critical_error && !record.fault_raised)
            return raise_critical_error(frame);
        write_segment = frame->ds;
        write_offset = word(frame->edx);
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

// After a write handed to DOS: the bytes DOS took are kept, and the caller gets DOS's flags.
extern "C" hook_action hook_21h_returned(hook_frame* frame) {
    if ((frame->flags & carry_flag) == 0) keep_output(write_segment, write_offset, word(frame->eax));
    constexpr uint16_t status_flags = 0x08D5;  // OF SF ZF AF PF CF
    const uint16_t flags = (caller_flags(frame) & ~status_flags) | (frame->flags & status_flags);
    set_far_word(frame->ss, frame->sp + 4, flags);
    return resume;
}

// The 23h handler returned, so DOS goes on with the read it interrupted.
extern "C" hook_action hook_23h_returned(hook_frame* frame) {
    record.ctrl_c_returned = true;
    frame->sp = ctrl_c_caller_sp;  // after an IRET or a RETF alike
    return hook_21h_called(frame);
}

// The 24h handler returned to DOS instead of to the failed call: its answer is kept, and the call
// fails as DOS fails it (error 83, "fail on interrupt 24h").
extern "C" hook_action hook_24h_returned(hook_frame* frame) {
    record.critical_answer = low_byte(frame->eax);
    dos::frames::critical_error saved;
    uint16_t* words = &saved.ax;
    for (int i = 0; i < 9; ++i) words[i] = far_word(frame->ss, frame->sp + 2 * i);
    frame->sp += 18;
    set_word(frame->eax, 83);
    set_word(frame->ebx, saved.bx);
    set_word(frame->ecx, saved.cx);
    set_word(frame->edx, saved.dx);
    set_word(frame->esi, saved.si);
    set_word(frame->edi, saved.di);
    set_word(frame->ebp, saved.bp);
    frame->ds = saved.ds;
    frame->es = saved.es;
    set_far_word(frame->ss, frame->sp + 4, caller_flags(frame) | carry_flag);
    return resume;
}
