// The 32-bit multiply and divide of the main bodies. Both work on the unsigned bit patterns, so
// that no signed overflow can occur: the product keeps its low 32 bits, and -2147483648 div -1
// gives -2147483648 (the quotient's low 32 bits) with remainder 0.
#include "console/dos/layer_state.h"

namespace dos {
namespace {

uint32_t magnitude(int32_t value) {
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

}  // namespace

int32_t multiply(int32_t left, int32_t right) {
    return static_cast<int32_t>(static_cast<uint32_t>(left) * static_cast<uint32_t>(right));
}

// Not inlined, so that its return address is the caller's place.
[[gnu::noinline]] quotient_remainder divide(int32_t dividend, int32_t divisor) {
    if (divisor == 0)
        run_error(200, reinterpret_cast<uintptr_t>(
                           __builtin_extract_return_addr(__builtin_return_address(0))));
    // Truncated toward zero; the remainder takes the dividend's sign.
    const uint32_t quotient = magnitude(dividend) / magnitude(divisor);
    const uint32_t remainder = magnitude(dividend) % magnitude(divisor);
    const bool negative_quotient = (dividend < 0) != (divisor < 0);
    return {static_cast<int32_t>(negative_quotient ? 0u - quotient : quotient),
            static_cast<int32_t>(dividend < 0 ? 0u - remainder : remainder)};
}

}  // namespace dos
