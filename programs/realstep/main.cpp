// realstep: holds one real value, X, of the 6-byte real type, and shows nothing of it.
//
// Reads: nothing; whatever standard input holds stays unread.
// Writes: nothing.
// Returns: 0.
//
// X is zero when the body starts (its six bytes are zero) and nothing changes it.
#include "console/dos/console.h"
#include "console/dos/real48.h"

using namespace dos;

real48 X;

void dos::main_body() {
    console_start();
    halt_program(0);
}
