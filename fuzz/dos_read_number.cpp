// Fuzz target: read_number of the DOS-style layer on its real stream code, the input handed over
// by a memory transfer in chunks of varying size.
#include <string_view>

#include "console/dos/layer_state.h"
#include "console/dos/number_text.h"
#include "fuzz/dos_memory_input.h"
#include "fuzz/number_properties.h"

namespace {

using namespace dos;

fuzz::read_outcome<int32_t> read_through(std::string_view bytes, fuzz::chunk_plan plan,
                                         uint16_t pending) {
    fuzz::open_memory_input(bytes, plan);
    io_result = pending;
    int32_t value = read_number(input);
    return {value, io_result, fuzz::dos_unread_rest()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::check_number_reading<int32_t>({reinterpret_cast<const char*>(data), size},
                                        longest_number_text,
                                        read_through);
    return 0;
}
