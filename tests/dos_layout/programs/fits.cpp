// Fits the layout: a main body with a table of its own, as the real programs have.
#include "console/dos/console.h"

volatile char TABLE[1000];

void dos::main_body() {
    console_start();
    TABLE[1] = 1;
    halt_program(0);
}
