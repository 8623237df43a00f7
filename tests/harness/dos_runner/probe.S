// A DOS program for the runner's own test: it does what the programs must not, so that the test
// sees the runner notice it. It changes one of the nineteen vectors (35h) and leaves it so, writes
// a report character before that vector is back, writes a word 1,000 bytes below its stack top,
// and ends with status 7.
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        movw    %sp, %bx
        subw    $1000, %bx
        movw    $0x1234, %ss:(%bx)
        movw    $0x1234, %ax            // vector 35h to 1234:5678, which nothing calls
        movw    %ax, %ds
        movw    $0x5678, %dx
        movw    $0x2535, %ax
        int     $0x21
        movb    $0x06, %ah
        movb    $'x', %dl
        int     $0x21
        movw    $0x4C07, %ax
        int     $0x21

        .section .note.GNU-stack, "", @progbits
