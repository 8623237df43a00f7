// A global whose constructor runs code, which the start-up code would never call.
#include "console/dos/console.h"

volatile int START;

struct started {
    started() : value(START + 1) {}
    int value;
};

started STARTED;

void dos::main_body() {
    console_start();
    halt_program(static_cast<uint16_t>(STARTED.value));
}
