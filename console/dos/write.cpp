// Output items, the line end and the end of a statement.
//
// Bytes go into the output buffer; the moment 128 are waiting they are handed on by transfer,
// within the item. After a failure every item does nothing, so no later byte is written.
#include "console/common/control_codes.h"
#include "console/common/digits.h"
#include "console/dos/layer_state.h"

namespace dos {
namespace {

// The rare ways (a hand-over within an item, field blanks, a text that meets the end of the
// buffer) are out of line, so that the common way, a few bytes into a buffer with room, needs no
// registers saved.
[[gnu::noinline]] void hand_on_full_buffer(text_stream& stream) {
    note_result(stream.transfer(stream));
}

void put_byte(text_stream& stream, uint8_t byte) {
    if (io_result != 0) return;
    stream.buffer[stream.position++] = byte;
    if (stream.position == stream_buffer_size) hand_on_full_buffer(stream);
}

[[gnu::noinline]] void put_bytes(text_stream& stream, const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count && io_result == 0; ++i) put_byte(stream, bytes[i]);
}

[[gnu::noinline]] void put_blanks(text_stream& stream, int32_t blanks) {
    for (; blanks > 0 && io_result == 0; --blanks) put_byte(stream, ' ');
}

// The blanks that right-align an item of length bytes in a field of width: none when the width is
// not above the length.
void put_field_blanks(text_stream& stream, int16_t width, uint32_t length) {
    if (int32_t{width} > static_cast<int32_t>(length))
        put_blanks(stream, int32_t{width} - static_cast<int32_t>(length));
}

// The number of decimal digits of a magnitude.
uint32_t decimal_digits(uint32_t magnitude) {
    uint32_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

void write_number(text_stream& stream, int32_t value, int16_t width) {
    enter_operation();
    if (io_result != 0) return;
    const bool negative = value < 0;
    const uint32_t magnitude =
        negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const uint32_t length = decimal_digits(magnitude) + (negative ? 1 : 0);
    put_field_blanks(stream, width, length);
    if (io_result == 0 && stream.position + length < stream_buffer_size) {
        // The buffer has room to spare: the text goes straight in, and nothing is handed on.
        common::put_decimal(stream.buffer + stream.position + length, magnitude, negative);
        stream.position = static_cast<uint16_t>(stream.position + length);
    } else {
        uint8_t text[11];  // a sign and ten digits: -2147483648
        common::put_decimal(text + length, magnitude, negative);
        put_bytes(stream, text, length);
    }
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
    flush_stream(stream);
}

void end_write_line(text_stream& stream) {
    enter_operation();
    put_byte(stream, common::carriage_return);
    put_byte(stream, common::line_feed);
    flush_stream(stream);
}

}  // namespace dos
