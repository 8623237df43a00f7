// What both console layers do with the bytes that a write left behind: they move to the front of
// the output buffer and wait there for the next write, so that no byte goes out twice.
#pragma once

#include <stdint.h>

namespace common {

// The waiting - written bytes after the first written move to the buffer's front; returns how
// many wait now.
inline uint16_t keep_rest_waiting(uint8_t* buffer, uint16_t waiting, uint16_t written) {
    const uint16_t rest = static_cast<uint16_t>(waiting - written);
    for (uint16_t i = 0; i < rest; ++i) buffer[i] = buffer[written + i];
    return rest;
}

}  // namespace common
