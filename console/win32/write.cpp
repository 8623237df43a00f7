// Output: numbers in decimal, the line end, and the end of a statement.
#include "console/common/digits.h"
#include "console/win32/layer_state.h"

namespace win32 {
namespace {

// A write on a stream that is not in output mode: an error on an input stream or a closed one.
bool writable(text_stream& stream) {
    if (stream.mode == stream_mode::output) return true;
    io_result = stream.mode == stream_mode::input ? run_time_error::stream_not_output
                                                  : run_time_error::stream_closed;
    return false;
}

}  // namespace

void put_bytes(text_stream& stream, const uint8_t* bytes, uint32_t count) {
    for (;;) {
        uint32_t room = uint32_t{stream_buffer_size} - stream.position;
        if (io_result != 0 || count <= room) break;
        for (uint32_t i = 0; i < room; ++i) stream.buffer[stream.position + i] = bytes[i];
        stream.position = stream_buffer_size;
        bytes += room;
        count -= room;
        stream.transfer(stream);
    }
    if (io_result != 0) return;
    for (uint32_t i = 0; i < count; ++i) stream.buffer[stream.position + i] = bytes[i];
    stream.position = static_cast<uint16_t>(stream.position + count);
}

void flush_stream(text_stream& stream) {
    if (io_result == 0 && stream.flush != nullptr) stream.flush(stream);
}

void write_number(text_stream& stream, int32_t value, int32_t width) {
    enter_placed_operation();
    if (io_result != 0 || !writable(stream)) return;
    uint8_t digits[11];  // a sign and ten digits: -2147483648
    const uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const uint8_t* text = common::put_decimal(digits + sizeof digits, magnitude, value < 0);
    const int32_t length = static_cast<int32_t>(digits + sizeof digits - text);
    static constexpr uint8_t space = ' ';
    for (int32_t pad = width - length; pad > 0 && io_result == 0; --pad) put_bytes(stream, &space, 1);
    put_bytes(stream, text, static_cast<uint32_t>(length));
}

void end_write_line(text_stream& stream) {
    enter_placed_operation();
    if (io_result != 0 || !writable(stream)) return;
    put_bytes(stream, line_end, sizeof line_end);
    flush_stream(stream);
}

void end_statement(text_stream& stream) {
    enter_placed_operation();
    flush_stream(stream);
}

}  // namespace win32
