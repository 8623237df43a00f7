// The text stream of the DOS-style layer: a plain record with a 128-byte buffer and four
// replaceable operations, so that another layer (the screen layer of the answer-table program) or
// a test can bind a stream to something other than a system handle.
#pragma once

#include <stdint.h>

namespace dos {

enum class stream_mode : uint8_t { closed, input, output };

struct text_stream;

// Each operation returns 0 on success or an error number; the caller stores a failure in
// io_result.
using stream_operation = uint16_t (*)(text_stream&);

constexpr uint16_t stream_buffer_size = 128;

struct text_stream {
    uint16_t handle;  // 0 for standard input, 1 for standard output
    stream_mode mode;
    bool ended;         // input from a handle: a fill has delivered nothing (see fill_from_handle)
    uint16_t position;  // input: the next byte to read; output: the bytes waiting
    uint16_t end;       // input: the bytes delivered by the last fill
    stream_operation open;
    stream_operation transfer;  // input: fill the buffer; output: hand over the waiting bytes
    stream_operation flush;     // called at the end of every statement; may be absent (nullptr)
    stream_operation close;
    uint8_t buffer[stream_buffer_size];
};

}  // namespace dos
