// The buffered text stream: a plain record with a fixed buffer and replaceable transfer and flush
// operations, so that a test can put a memory-backed transfer in place of the system's.
#pragma once

#include <stdint.h>

#include "console/common/control_codes.h"
#include "console/win32/host/host.h"

namespace win32 {

enum class stream_mode : uint8_t { closed, input, output };

struct text_stream;

// Input: fill the buffer with one read call. Output: write the waiting bytes out with one write
// call and empty the buffer. Either stores its failure in io_result.
using stream_operation = void (*)(text_stream&);

constexpr uint16_t stream_buffer_size = 256;

struct text_stream {
    host::handle handle;
    stream_mode mode;
    bool ended;         // input from a handle: a fill has delivered nothing (see fill_from_handle)
    uint16_t position;  // input: the next byte to read; output: the bytes waiting
    uint16_t end;       // input: the bytes delivered by the last fill
    stream_operation transfer;
    stream_operation flush;  // output on a character device only; otherwise absent
    uint8_t buffer[stream_buffer_size];
};

// The line end that end_write_line writes.
constexpr uint8_t line_end[2] = {common::carriage_return, common::line_feed};

// The system's transfer operations, which console_start gives the standard streams.
void fill_from_handle(text_stream& stream);
void write_to_handle(text_stream& stream);

}  // namespace win32
