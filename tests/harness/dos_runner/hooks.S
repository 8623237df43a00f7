// The runner's interrupt entries and its own DOS calls.
//
// Interrupt 21h: every call is taken on the runner's own hook stack, so that the program's stack
// holds only the interrupt's return, as with DOS (the calls that the runner does not watch are
// passed on, but it sees them all, those made inside a raised handler among them). The C++ side
// gets the caller's registers and stack as one hook_frame and answers with what to do next
// (hook_action in hooks.h):
//   0 resume: back to the caller with the frame's registers (IRET on the caller's stack);
//   1 call_dos: the frame's registers to DOS from the hook stack, then hook_21h_returned;
//   2 jump: to the far address the C++ side put at the top of the caller's stack (an interrupt
//     handler the runner raises, with the frame DOS would build below it);
//   3 pass_on: to DOS as if the runner were not there.
// Interrupt 16h: keys for the console come from the runner's list while it lasts; Ctrl-Break
// listed among them is raised through interrupt 1Bh, as the BIOS raises it.
    .code16
    .section .text.hooks, "ax", @progbits

// Words kept in the code segment: the only segment an interrupt entry can find.
    .globl runner_ds, original_21h, original_16h
runner_ds:      .word 0
original_21h:   .long 0
original_16h:   .long 0
caller_sp:      .word 0
caller_ss:      .word 0

// Pushes the rest of the hook_frame (ES, DS, the general registers, EFLAGS) on the hook stack,
// calls the C++ function named with the frame's address on the runner's data segment, and acts
// on its answer.
.macro call_with_frame handler
    pushw %es
    pushw %ds
    pushal
    pushfl
    movw %ss, %ax
    movw %ax, %ds
    movw %ax, %es
    cld
    movl %esp, %eax
    pushl %eax
    calll \handler
    addl $4, %esp
    jmp act
.endm

// Switches from the caller's stack to the hook stack and builds the hook_frame there (low to
// high: EFLAGS, EDI ESI EBP ESP EBX EDX ECX EAX, DS, ES, the caller's SP and SS), then calls the
// C++ function named and acts on its answer.
.macro take_call handler
    movw %sp, %cs:caller_sp
    movw %ss, %cs:caller_ss
    movw %cs:runner_ds, %ss
    movl $hook_stack_top, %esp
    pushw %cs:caller_ss
    pushw %cs:caller_sp
    call_with_frame \handler
.endm

    .globl hook_21h
hook_21h:
    take_call hook_21h_called

// Where a raised interrupt 23h handler returns to when it lets the program go on.
    .globl ctrl_c_returned
ctrl_c_returned:
    take_call hook_23h_returned

// Where a raised interrupt 24h handler returns to when it returns to DOS.
    .globl critical_error_returned
critical_error_returned:
    take_call hook_24h_returned

// Where a raised interrupt 24h handler returns to when it returns to the failed call.
    .globl critical_error_left
critical_error_left:
    take_call hook_24h_left

// The C++ side's answer in EAX; the hook_frame at the top of the hook stack.
act:
    movl %eax, %cs:action_word
    cmpl $1, %eax
    je call_dos
    addw $4, %sp                        // the flags: the caller's come from its own stack
    popal
    popw %ds
    popw %es
    popw %cs:caller_sp
    popw %cs:caller_ss
    movw %cs:caller_ss, %ss
    movw %cs:caller_sp, %sp
    cmpl $2, %cs:action_word            // EAX is the caller's again: the answer was kept
    je jump
    cmpl $3, %cs:action_word
    je pass_on
    iret
jump:
    lretw
pass_on:
    ljmpw *%cs:original_21h

call_dos:
    addw $4, %sp
    popal
    popw %ds
    popw %es
    pushfw
    lcallw *%cs:original_21h
    call_with_frame hook_21h_returned

action_word:    .long 0

    .globl hook_16h
hook_16h:
    cmpb $0x00, %ah
    je 1f
    cmpb $0x10, %ah
    je 1f
    cmpb $0x01, %ah
    je 2f
    cmpb $0x11, %ah
    je 2f
    ljmpw *%cs:original_16h
1:  // read a key: the next of the list, taken
    pushw %ds
    pushw %bx
    movw %cs:runner_ds, %ds
    movw next_key, %bx
    cmpw key_count, %bx
    jae 3f
    shlw $1, %bx
    cmpw $0xFFFF, keys(%bx)             // Ctrl-Break (break_key in hooks.h)
    je 5f
    movw keys(%bx), %ax
    incw next_key
    popw %bx
    popw %ds
    iret
2:  // look at the next key: ZF clear when there is one
    pushw %ds
    pushw %bx
    movw %cs:runner_ds, %ds
    movw next_key, %bx
    cmpw key_count, %bx
    jae 3f
    shlw $1, %bx
    cmpw $0xFFFF, keys(%bx)
    je 5f
    movw keys(%bx), %ax
    popw %bx
    popw %ds
    sti
    pushw %ax
    movw $1, %ax
    testw %ax, %ax                      // ZF clear: a key waits
    popw %ax
    lretw $2
3:  // the list has ended: a read gets Enter, counted so that the test sees it; a look, no key
    cmpb $0x01, %ah
    je 4f
    cmpb $0x11, %ah
    je 4f
    incw keys_past_end
    popw %bx
    popw %ds
    movw $0x1C0D, %ax
    iret
4:  popw %bx
    popw %ds
    ljmpw *%cs:original_16h
5:  // Ctrl-Break is next: raised by the C++ side, which then has this hook take the call again
    popw %bx
    popw %ds
    take_call hook_16h_break

// Where the raised interrupt 1Bh handler returns to.
    .globl break_returned
break_returned:
    take_call hook_break_returned

// Installs the two entries, keeping the vectors they replace; and puts those back.
    .globl install_hooks, remove_hooks
install_hooks:
    pushw %es
    pushl %ebx
    xorw %ax, %ax
    movw %ax, %es
    cli
    movl %es:0x84, %eax
    movl %eax, %cs:original_21h
    movl %es:0x58, %eax
    movl %eax, %cs:original_16h
    movw $hook_21h, %es:0x84
    movw %cs, %es:0x86
    movw $hook_16h, %es:0x58
    movw %cs, %es:0x5A
    sti
    popl %ebx
    popw %es
    retl
remove_hooks:
    pushw %es
    xorw %ax, %ax
    movw %ax, %es
    cli
    movl %cs:original_21h, %eax
    movl %eax, %es:0x84
    movl %cs:original_16h, %eax
    movl %eax, %es:0x58
    sti
    popw %es
    retl

// dos_call(dos_registers*): one DOS call with the registers given, made to the vector that the
// runner's hook replaced (so that the runner's own calls are not watched); the registers and
// flags that DOS returns are written back.
    .globl dos_call
dos_call:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    movl 24(%esp), %ebp
    pushl %ebp
    movw 14(%bp), %es
    movw 2(%bp), %bx
    movw 4(%bp), %cx
    movw 6(%bp), %dx
    movw 8(%bp), %si
    movw 10(%bp), %di
    movw (%bp), %ax
    movw 12(%bp), %ds                   // BP addresses the stack segment: still the runner's
    pushfw
    cmpl $0, %cs:original_21h
    je 1f
    lcallw *%cs:original_21h
    jmp 2f
1:  popfw
    int $0x21
2:  movzwl %sp, %esp                    // after an exec, DOS set SP alone: the program's ESP above
    pushfw
    movw %sp, %bp
    movl 2(%bp), %ebp
    movw %ax, (%bp)
    movw %bx, 2(%bp)
    movw %cx, 4(%bp)
    movw %dx, 6(%bp)
    movw %si, 8(%bp)
    movw %di, 10(%bp)
    movw %ds, 12(%bp)
    movw %es, 14(%bp)
    popw 16(%bp)
    popl %eax
    popw %es
    popw %ds
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .section .bss
    .balign 4
hook_stack:
    .space 2048
hook_stack_top:

        .section .note.GNU-stack, "", @progbits
