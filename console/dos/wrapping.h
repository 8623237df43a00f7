// Wrapping 32-bit addition for the main bodies, beside the layer's multiply: the low 32 bits of
// the exact sum, read as two's complement. Done on the unsigned bit patterns, since a signed
// overflow would be undefined.
#pragma once

#include <stdint.h>

namespace dos {

constexpr int32_t add(int32_t left, int32_t right) {
    return static_cast<int32_t>(static_cast<uint32_t>(left) + static_cast<uint32_t>(right));
}

}  // namespace dos
