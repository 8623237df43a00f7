// Output items, the line end and the end of a statement.
//
// Bytes go into the output buffer; the moment 128 are waiting they are handed on by transfer,
// within the item. After a failure every item does nothing, so no later byte is written.
#include "console/dos/layer_state.h"

namespace dos {
namespace {

void put_byte(text_stream& stream, uint8_t byte) {
    if (io_result != 0) return;
    stream.buffer[stream.position++] = byte;
    if (stream.position == stream_buffer_size) note_result(stream.transfer(stream));
}

void put_bytes(text_stream& stream, const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count && io_result == 0; ++i) put_byte(stream, bytes[i]);
}

// The blanks that right-align an item of length bytes in a field of width: none when the width is
// not above the length.
void put_field_blanks(text_stream& stream, int16_t width, uint32_t length) {
    for (int32_t blanks = int32_t{width} - static_cast<int32_t>(length); blanks > 0 && io_result == 0;
         --blanks)
        put_byte(stream, ' ');
}

}  // namespace

void write_number(text_stream& stream, int32_t value, int16_t width) {
    enter_operation();
    if (io_result != 0) return;
    uint8_t digits[11];  // a sign and ten digits: -2147483648
    uint32_t start = sizeof digits;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[--start] = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--start] = '-';
    const uint32_t length = sizeof digits - start;
    put_field_blanks(stream, width, length);
    put_bytes(stream, digits + start, length);
}

void write_char(text_stream& stream, uint8_t character, int16_t width) {
    enter_operation();
    put_field_blanks(stream, width, 1);
    put_byte(stream, character);
}

void write_string(text_stream& stream, const uint8_t* text, uint8_t length, int16_t width) {
    enter_operation();
    put_field_blanks(stream, width, length);
    put_bytes(stream, text, length);
}

void end_statement(text_stream& stream) {
    enter_operation();
    end_of_statement(stream);
}

void end_write_line(text_stream& stream) {
    enter_operation();
    put_byte(stream, 13);
    put_byte(stream, 10);
    end_of_statement(stream);
}

}  // namespace dos
