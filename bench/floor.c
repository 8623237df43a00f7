// The floor: a static program with no C library whose entry point only ends the process, so that
// its run costs what the system itself charges to start, run and end a process and nothing more.
void _start(void) {
#if defined(__x86_64__)
    __asm__ volatile("mov $231, %eax\n\txor %edi, %edi\n\tsyscall");  // exit_group(0)
#elif defined(__aarch64__)
    __asm__ volatile("mov x0, #0\n\tmov x8, #94\n\tsvc #0");  // exit_group(0)
#else
#error "the floor program knows the exit call of x86-64 and AArch64 only"
#endif
    __builtin_unreachable();
}
