// The C start of the release programs, which nolibc's entry (_start) calls with the stack that the
// kernel handed over. It reads nothing from that stack (no arguments, no environment, no
// auxiliary vector: the programs never need them), sets up no thread pointer (nothing reads one)
// and calls the layer's entry, main in the layer's entry.cpp, which calls the main body. Built
// only where the programs link no C library: elsewhere the C library's start calls that main.
//
// It takes the place of nolibc's own _start_c, which is weak.
#include "console/common/linux/system_calls.h"

int main(void);

__attribute__((noreturn, used)) void _start_c(void) { linux_exit(main()); }
