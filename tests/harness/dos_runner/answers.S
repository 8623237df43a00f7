// A DOS program for the runner's own test: its 23h and 24h handlers return to DOS (IRET; 24h with
// AL = 3, "fail"), as the programs' handlers do not, so that the test sees the runner go on as DOS
// would. It reads up to 16 bytes from standard input and writes the first to standard output; its
// status is the write's error number when the write fails, else the count of bytes read.
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        movw    %ss, %ax
        movw    %ax, %es                // ES: the data segment, for the buffer
        pushw   %cs
        popw    %ds
        movw    $went_on, %dx
        movw    $0x2523, %ax
        int     $0x21
        movw    $failed, %dx
        movw    $0x2524, %ax
        int     $0x21
        pushw   %es
        popw    %ds                     // DS: the data segment
        movw    $0x3F00, %ax
        xorw    %bx, %bx
        movw    $16, %cx
        movw    $buffer, %dx
        int     $0x21
        movw    %ax, %si                // the count read
        movw    $0x4000, %ax
        movw    $1, %bx
        movw    $1, %cx
        int     $0x21
        jc      1f
        movw    %si, %ax
1:      movb    $0x4C, %ah
        int     $0x21

went_on:                                // 23h: DOS goes on with the call
        iret
failed:                                 // 24h: the call fails
        movb    $3, %al
        iret

        .section .bss
buffer: .space  16

        .section .note.GNU-stack, "", @progbits
