// The control codes that the layers and ntable's screen treat by their meaning: the line end of
// every written line and typed line (CR LF), the end-of-text byte that ends a number's input, and
// the codes of the Enter and Backspace keys.
#pragma once

#include <stdint.h>

namespace common {

constexpr uint8_t carriage_return = 13;
constexpr uint8_t line_feed = 10;
constexpr uint8_t ctrl_z = 26;  // a number's input ends at it, as at the end of the input
constexpr uint8_t backspace = 8;

}  // namespace common
