// A global in a section that the layout does not place.
#include "console/dos/console.h"

[[gnu::section(".odd")]] volatile int ODD = 1;

void dos::main_body() {
    console_start();
    halt_program(static_cast<uint16_t>(ODD));
}
