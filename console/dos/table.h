// A global table indexed from first to last, as the main bodies index their tables (VALUES from 1
// to 30000, TABLE from 1 to 300): there is no entry below first or above last. A plain aggregate,
// so that a global table is zero before the main body starts, with no code run to make it so.
// Indices are not range-tested, as nothing in these programs is.
#pragma once

#include <stdint.h>

namespace dos {

template <typename entry, int32_t first, int32_t last>
struct table {
    static_assert(first <= last);
    entry entries[last - first + 1];

    constexpr entry& operator[](int32_t index) { return entries[index - first]; }
};

}  // namespace dos
