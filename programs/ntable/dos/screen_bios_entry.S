// The handler of interrupt 1Bh, which the BIOS calls from its keyboard interrupt when Ctrl-Break
// is pressed: on whatever stack and with whatever DS the interrupted code had, the program's own
// or another's. It only sets the flag that the screen layer looks at (screen_bios.cpp). It finds
// the program's data segment through dos_data_segment, the word in the code segment that the
// DOS entry fills (dos_vectors.h), and needs no stack of its own: it takes two bytes of the
// interrupted stack, as the interrupt itself took six.
        .code16

        .section .text.ntable_break_entry, "ax"
        .globl ntable_break_entry
ntable_break_entry:
        pushw   %ds
        movw    %cs:dos_data_segment, %ds
        movb    $1, ntable_break_pressed
        popw    %ds
        iret

        .section .note.GNU-stack, "", @progbits
