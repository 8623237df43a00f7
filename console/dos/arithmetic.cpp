// The tested 32-bit divide of the main bodies.
#include "console/dos/layer_state.h"

namespace dos {

// Not inlined, so that its return address is the caller's place.
[[gnu::noinline]] quotient_remainder divide_tested(int32_t dividend, int32_t divisor) {
    if (divisor == 0) run_error(run_time_error::division_by_zero, common::return_address());
    return divide_nonzero(dividend, divisor);
}

}  // namespace dos
