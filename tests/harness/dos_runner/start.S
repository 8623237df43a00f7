// The runner's start. DOS has set CS to the first code segment and SS:SP to the top of the data
// segment (the header's). The compiled code wants DS = ES = SS, the high half of ESP zero and the
// direction flag clear; the entry stubs of hooks.S find the data segment in runner_ds, in the code
// segment.
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        movzwl  %sp, %esp
        mov     %ss, %ax
        mov     %ax, %cs:runner_ds
        mov     %ax, %ds
        mov     %ax, %es
        cld
        mov     $__bss_start, %di
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb
        calll   runner_main
        mov     $0x4C, %ah              // the runner's exit status is runner_main's
        int     $0x21

        .section .note.GNU-stack, "", @progbits
