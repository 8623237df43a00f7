// Fuzz target: read_number of the Win32-style layer on its real stream code, the input handed over
// by a memory transfer in chunks of varying size.
#include <string_view>

#include "console/win32/layer_state.h"
#include "console/win32/number_text.h"
#include "fuzz/number_properties.h"
#include "tests/win32/memory_input.h"

namespace {

using namespace win32;

fuzz::chunked_source source;

fuzz::read_outcome<int64_t> read_through(std::string_view bytes, fuzz::chunk_plan plan,
                                         uint16_t pending) {
    source.start(bytes, plan);
    win32_memory::open_input(source);
    io_result = pending;
    int64_t value = read_number(input);
    // A fill made while bytes were still unread would wait for input ahead of need.
    FUZZ_CHECK(!win32_memory::fills.ahead_of_need);
    return {value, io_result, fuzz::unread_rest(input, source)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::check_number_reading<int64_t>({reinterpret_cast<const char*>(data), size},
                                        longest_number_text,
                                        read_through);
    return 0;
}
