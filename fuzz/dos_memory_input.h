// The DOS-style layer's standard input bound to a chunked memory source, for its fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "fuzz/chunked_source.h"
#include "tests/dos/memory_input.h"

namespace fuzz {

inline chunked_source dos_source;

// A fresh input stream fed with bytes by the plan; io_result 0.
inline void open_memory_input(std::string_view bytes, chunk_plan plan) {
    dos_source.start(bytes, plan);
    dos_memory::open_input(dos_source);
}

// Every byte the stream has not consumed; a fill made while bytes were still unread would wait
// for input ahead of need.
inline std::string dos_unread_rest() {
    FUZZ_CHECK(!dos_memory::fills.ahead_of_need);
    return unread_rest(dos::input, dos_source);
}

}  // namespace fuzz
