// The DOS-style layer's standard input bound to a memory source, for its fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "console/dos/layer_state.h"
#include "fuzz/chunked_source.h"

namespace fuzz {

inline chunked_source dos_source;

inline uint16_t dos_memory_read(dos::text_stream& stream) {
    // A byte still unread in the buffer: a refill now would wait for input ahead of need.
    FUZZ_CHECK(stream.position >= stream.end);
    stream.position = 0;
    stream.end = static_cast<uint16_t>(dos_source.deliver(stream.buffer, dos::stream_buffer_size));
    return 0;
}

// A fresh input stream (the layer's globals are the process's, so each run starts them again)
// fed with bytes by the plan; io_result 0.
inline void open_memory_input(std::string_view bytes, chunk_plan plan) {
    dos_source.start(bytes, plan);
    dos::input = dos::text_stream{};
    dos::input.mode = dos::stream_mode::input;
    dos::input.transfer = dos_memory_read;
    dos::io_result = 0;
}

inline std::string dos_unread_rest() { return unread_rest(dos::input, dos_source); }

}  // namespace fuzz
