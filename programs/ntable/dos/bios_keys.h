// Keys from the BIOS keyboard: the word that interrupt 16h function 00h returns in AX, the
// character code in AL and the scan code in AH.
//
//   AL = 13                              Enter
//   AL = 8                               Backspace
//   AL = 0, or AL = E0h with AH not 0    a key with no character code (function keys, arrows,
//                                        and the grey keys, which give E0h)
//   any other AL                         a character key of that code, control codes included;
//                                        E0h with scan code 0 (typed as Alt and 2-2-4 on the
//                                        keypad) is character 224
#pragma once

#include <stdint.h>

#include "programs/ntable/keys.h"

namespace screen {

key bios_key(uint16_t ax);

}  // namespace screen
