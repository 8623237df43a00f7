// What the runner watches and raises while a program runs: the interrupt 21h calls taken by
// hooks.S, the record of one case, and the faults to raise.
#pragma once

#include <stdint.h>

#include "console/dos/host/dos_vectors.h"

// The caller's registers as hooks.S pushes them on the hook stack, lowest address first.
struct hook_frame {
    uint32_t flags;  // the runner's own at the entry; after a DOS call, DOS's
    uint32_t edi, esi, ebp, esp_unused, ebx, edx, ecx, eax;
    uint16_t ds, es;
    uint16_t sp, ss;  // the caller's stack: the interrupt's return at its top
};
static_assert(sizeof(hook_frame) == 44, "the frame that hooks.S pushes");

// The C++ side's answer to hooks.S.
enum hook_action : uint32_t { resume = 0, call_dos = 1, jump = 2, pass_on = 3 };

// The fault a case asks for.
enum class fault : uint8_t {
    none,
    ctrl_c,           // at the program's next read, interrupt 23h as DOS raises it
    ctrl_c_at_write,  // as the program's next write on handle 1 starts, before any byte
    critical_error,   // at the program's next write, interrupt 24h with DOS's frame
};

// The nineteen vectors that a program must put back before its report: the ones its layer saves.
using dos::host::saved_vector_count;
using dos::host::saved_vectors;

// Bytes filled in below a program's stack before it starts; untouched ones are still this.
inline constexpr uint16_t stack_pattern = 0xA55A;

inline constexpr int output_room = 4096;
inline constexpr int max_writes = 512;
inline constexpr int max_vector_sets = 64;
inline constexpr int max_handler_calls = 16;

// Everything seen of one case.
struct case_record {
    uint32_t vectors_before[saved_vector_count];
    uint8_t output[output_room];  // what DOS took on handle 1 (40h) and the 06h characters
    uint16_t output_length;
    bool output_overflow;
    uint16_t write_sizes[max_writes];  // CX of every 40h call on handle 1
    uint16_t writes;
    uint8_t vector_sets[max_vector_sets];  // AL of every 25h call, in order
    uint16_t vector_set_count;
    uint16_t report_calls;   // 06h output calls
    uint16_t early_reports;  // of those, made while a saved vector was not back
    bool exit_seen;          // the 4Ch call came
    uint32_t not_back_at_exit;  // bit i: saved_vectors[i] differed at the 4Ch call
    uint8_t exit_code;          // AL of the 4Ch call
    bool stack_scanned;
    uint16_t stack_touched;     // the lowest stack offset not holding the pattern at 4Ch
    bool fault_raised;
    bool ctrl_c_returned;       // the 23h handler let the program go on
    int16_t critical_answer;    // AL of a 24h handler that returned to DOS, else -1
    bool in_critical_handler;   // from the raise of 24h until its handler returns
    uint8_t handler_calls[max_handler_calls];  // AH of the 21h calls made inside that handler
    uint16_t handler_call_count;
    bool device_asked;           // function 4400h was called on handle 1
    uint16_t device_information;  // the word that it returned in DX
    bool break_raised;          // Ctrl-Break among the keys: interrupt 1Bh was called
    bool break_returned_intact;  // its handler returned with every register as it got them
    uint16_t keys_untaken;       // listed keys that the program had not taken at its exit call
};

// The case the hooks act for; set before the program starts.
struct case_setup {
    fault to_raise;
    uint8_t critical_code;  // the critical-error code (DI) for fault::critical_error
    // Function 4400h on handle 1 answered by the runner with device_information, for a word that
    // DOSBox does not give (a real DOS sets bit 6 of a file's word until it is written).
    bool answer_device;
    uint16_t device_information;
    // The report's 06h characters stay with the runner instead of going to DOS: for a case whose
    // output is a full disk on DOSBox's FAT driver, which overruns its sector buffer (and crashes
    // DOSBox) on a write after one that failed for lack of room.
    bool keep_report;
    bool scan_stack;
    uint16_t stack_low;     // where the scan for the deepest stack use begins
};

extern case_record record;
extern case_setup setup;

// Starts a case: the record cleared, the saved vectors recorded as they are now.
void begin_case();

// The keys for the console (hooks.S reads them): each the word that interrupt 16h function 00h
// returns, the character code in the low byte and the scan code in the high byte.
extern "C" {
extern uint16_t keys[];
extern uint16_t key_count, next_key, keys_past_end;
}
inline constexpr int key_room = 512;

// Ctrl-Break among the keys, a word that no key gives (hooks.S compares with the same 0FFFFh). It
// is raised when the program asks for the key after the ones before it, as the BIOS raises it:
// the buffer emptied (it holds no key then), interrupt 1Bh called, the key 0000h queued.
inline constexpr uint16_t break_key = 0xFFFF;
