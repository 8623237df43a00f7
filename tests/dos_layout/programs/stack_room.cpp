// Leaves less than 4 KB of the data segment for the stack.
#include "console/dos/console.h"

volatile char TABLE[62000];

void dos::main_body() {
    console_start();
    TABLE[1] = 1;
    halt_program(0);
}
