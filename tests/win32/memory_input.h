// The Win32-style layer's standard input bound to a memory source of fills, for the stream tests
// and the fuzz target. A failed fill's system code becomes the pending I/O result as the layer's
// own fill makes it.
#pragma once

#include "console/win32/layer_state.h"
#include "tests/harness/memory_fills.h"

namespace win32_memory {

inline memory::fill_source* source;
inline memory::fill_record fills;

inline void fill_from_memory(win32::text_stream& stream) {
    ++fills.calls;
    if (stream.position < stream.end) fills.ahead_of_need = true;
    uint32_t failure = 0;
    stream.position = 0;
    stream.end = static_cast<uint16_t>(source->next(stream.buffer, win32::stream_buffer_size, failure));
    if (failure != 0) win32::io_result = win32::read_error_result(failure);
}

// A fresh input stream (the layer's globals are the process's, so each run starts them again) fed
// by `from`; io_result 0.
inline void open_input(memory::fill_source& from) {
    source = &from;
    fills = {};
    win32::input = win32::text_stream{};
    win32::input.mode = win32::stream_mode::input;
    win32::input.transfer = fill_from_memory;
    win32::io_result = 0;
}

}  // namespace win32_memory
