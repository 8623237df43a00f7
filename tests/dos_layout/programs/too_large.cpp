// Constants enough to take the executable past 4096 bytes.
#include "console/dos/console.h"

const volatile char TEXT[1000] = {1};
const volatile char MORE[1000] = {2};

void dos::main_body() {
    console_start();
    halt_program(static_cast<uint16_t>(TEXT[0] + MORE[0]));
}
