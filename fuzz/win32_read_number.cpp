// Fuzz target: read_number of the Win32-style layer on its real stream code, the input handed over
// by a memory transfer in chunks of varying size.
#include <string_view>

#include "console/win32/layer_state.h"
#include "console/win32/number_text.h"
#include "fuzz/number_properties.h"

namespace {

using namespace win32;

fuzz::chunked_source source;

void memory_read(text_stream& stream) {
    // A byte still unread in the buffer: a refill now would wait for input ahead of need.
    FUZZ_CHECK(stream.position >= stream.end);
    stream.position = 0;
    stream.end = static_cast<uint16_t>(source.deliver(stream.buffer, stream_buffer_size));
}

fuzz::read_outcome<int64_t> read_through(std::string_view bytes, fuzz::chunk_plan plan,
                                         uint16_t pending) {
    source.start(bytes, plan);
    input = text_stream{};
    input.mode = stream_mode::input;
    input.transfer = memory_read;
    io_result = pending;
    int64_t value = read_number(input);
    return {value, io_result, fuzz::unread_rest(input, source)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::check_number_reading<int64_t>({reinterpret_cast<const char*>(data), size},
                                        longest_number_text,
                                        read_through);
    return 0;
}
