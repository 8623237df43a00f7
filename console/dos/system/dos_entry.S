// The DOS program's entry and the entry stubs of its interrupt handlers, in 16-bit code.
//
// The compiled code (32-bit operations in 16-bit segments) assumes that DS, ES and SS all hold the
// program's data segment, that the high half of ESP is zero and that the direction flag is clear.
// DOS enters the program with DS and ES on the program segment prefix, and an interrupt handler
// finds DS and ES as the interrupted code left them: so each stub loads them from
// dos_data_segment, a word kept in the code segment, where CS reaches it from anywhere. The word
// is global, for the entry stubs of other parts of the program (dos_vectors.h).
#include "console/common/run_time_errors.h"
#include "console/dos/system/dos_frames.h"

        .code16

        .section .text.start, "ax"
        .globl _start
// DOS has set CS to the first code segment, SS:SP to the stack that the header names (the top of
// the data segment), and DS = ES to the program segment prefix.
_start:
        movzwl  %sp, %esp
        mov     %ds, %dx                // the PSP's segment, kept over the zeroing
        mov     %ss, %ax
        mov     %ax, %cs:dos_data_segment
        mov     %ax, %ds
        mov     %ax, %es
        cld
        // DOS hands the memory over as it was: the zeroed data is zeroed here, before anything
        // else runs.
        mov     $__bss_start, %di
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb
        mov     %dx, dos_psp_segment
        calll   main                    // entry.cpp's, which never returns

        .globl dos_data_segment
dos_data_segment:
        .word   0

        .section .text.dos_handlers, "ax"

// Interrupt 00h, the division fault. The processor pushed the faulting instruction's IP, CS and
// flags; the fault is in the program's own code, so SS is the program's. The handler never
// returns: the exit path ends the program.
        .globl dos_division_fault_entry
dos_division_fault_entry:
        mov     %cs:dos_data_segment, %ax
        mov     %ax, %ds
        mov     %ax, %es
        movzwl  %sp, %esp
        movzwl  (%esp), %eax            // the faulting instruction's offset
        cld
        sti                             // the exit path calls DOS
        pushl   %eax
        calll   dos_on_division_fault

// Interrupt 23h, the keyboard interrupt. DOS raises it from inside a call of the program, with the
// program's registers and stack as at that call. The handler takes the exit path from inside a
// read; otherwise it notes the interrupt and returns, and DOS goes on with the call.
        .globl dos_keyboard_interrupt_entry
dos_keyboard_interrupt_entry:
        pushl   %ds
        pushl   %es
        pushal
        movzwl  %sp, %esp
        mov     %cs:dos_data_segment, %ax
        mov     %ax, %ds
        mov     %ax, %es
        cld
        calll   dos_on_keyboard_interrupt
        popal
        popl    %es
        popl    %ds
        iret

// Interrupt 24h, the critical device error, raised on the program's stack inside its interrupt
// 21h call (the frame of dos_frames.h). Asks nothing: function 54h puts DOS's state in order, and
// the handler returns straight to the program, past DOS, as if that call had failed with the
// critical error's run-time error: 150 + the low 5 bits of the critical-error code (the low byte
// of DI).
        .globl dos_critical_error_entry
dos_critical_error_entry:
        add     $DOS_CRITICAL_ERROR_INTO_DOS_SIZE, %sp
        and     $0x1F, %di
        add     $RUN_TIME_ERROR_CRITICAL_FIRST, %di
        mov     $0x54, %ah
        int     $0x21
        mov     %sp, %bp
        mov     %di, DOS_CRITICAL_ERROR_AX - DOS_CRITICAL_ERROR_INTO_DOS_SIZE(%bp)
        orw     $DOS_CARRY_FLAG, DOS_CRITICAL_ERROR_PROGRAM_FLAGS - DOS_CRITICAL_ERROR_INTO_DOS_SIZE(%bp)
        pop     %ax
        pop     %bx
        pop     %cx
        pop     %dx
        pop     %si
        pop     %di
        pop     %bp
        pop     %ds
        pop     %es
        iret

        .section .note.GNU-stack, "", @progbits
