// The return address of the function being run, as a plain number: where its caller goes on.
#pragma once

#include <stdint.h>

namespace common {

// Always inlined: inside another always-inlined helper it still names the return address of the
// function that the helpers are inlined into (a layer operation, or the main body itself).
[[gnu::always_inline]] inline uintptr_t return_address() {
    return reinterpret_cast<uintptr_t>(__builtin_extract_return_addr(__builtin_return_address(0)));
}

}  // namespace common
