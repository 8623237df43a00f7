// The DOS-style layer's standard input bound to a memory source of fills, for the stream tests
// and the fuzz targets.
#pragma once

#include "console/dos/layer_state.h"
#include "tests/harness/memory_fills.h"

namespace dos_memory {

inline memory::fill_source* source;
inline memory::fill_record fills;

inline uint16_t fill_from_memory(dos::text_stream& stream) {
    ++fills.calls;
    if (stream.position < stream.end) fills.ahead_of_need = true;
    uint32_t failure = 0;
    stream.position = 0;
    stream.end = static_cast<uint16_t>(source->next(stream.buffer, dos::stream_buffer_size, failure));
    return static_cast<uint16_t>(failure);
}

// A fresh input stream (the layer's globals are the process's, so each run starts them again) fed
// by `from`; io_result 0.
inline void open_input(memory::fill_source& from) {
    source = &from;
    fills = {};
    dos::input = dos::text_stream{};
    dos::input.mode = dos::stream_mode::input;
    dos::input.transfer = fill_from_memory;
    dos::io_result = 0;
}

}  // namespace dos_memory
