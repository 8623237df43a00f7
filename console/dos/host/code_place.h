// A place in the program's code as the report names it: a segment and an offset.
#pragma once

#include <stdint.h>

namespace dos {

struct code_place {
    uint16_t segment;
    uint16_t offset;
};

// The place of an offset into a flat image (Linux, Windows): its high 16 bits as the segment and
// its low 16 bits as the offset.
constexpr code_place place_in_image(uintptr_t offset) {
    return {static_cast<uint16_t>(offset >> 16 & 0xFFFF), static_cast<uint16_t>(offset & 0xFFFF)};
}

}  // namespace dos
