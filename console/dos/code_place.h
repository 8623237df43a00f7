// A place in the program's code as the report names it: a segment and an offset.
#pragma once

#include <stdint.h>

namespace dos {

struct code_place {
    uint16_t segment;
    uint16_t offset;
};

}  // namespace dos
