// Number input: skipping blanks, gathering the number's text, converting it.
#include "console/common/control_codes.h"
#include "console/win32/layer_state.h"
#include "console/win32/number_text.h"

namespace win32 {
namespace {

using common::ctrl_z;

constexpr int end_of_input = -1;

// The next unread byte, without taking it, filling the buffer only when the last byte has been
// taken (so nothing is waited for ahead of need). A fill that delivers nothing is the end of the
// input.
int peek_byte(text_stream& stream) {
    if (stream.position >= stream.end) {
        stream.transfer(stream);
        if (stream.end == 0) return end_of_input;
    }
    return stream.buffer[stream.position];
}

}  // namespace

int64_t read_number(text_stream& stream) {
    enter_placed_operation();
    if (io_result != 0) return 0;
    if (stream.mode != stream_mode::input) {
        io_result = stream.mode == stream_mode::output ? run_time_error::stream_not_input
                                                       : run_time_error::stream_closed;
        return 0;
    }

    uint8_t text[longest_number_text];
    uint32_t length = 0;
    int c = peek_byte(stream);
    // At the end of the input or at Ctrl-Z (byte 26) the text stays empty: that is no number at all.
    if (c != end_of_input && c != ctrl_z) {
        // Blanks (every byte up to 32 but Ctrl-Z) are passed over, line ends included.
        while (c != end_of_input && c != ctrl_z && c <= 32) {
            ++stream.position;
            c = peek_byte(stream);
        }
        // Only blanks before the end of the input: the number 0, and no error.
        if (c == end_of_input) return 0;
        // The number's text: the run of bytes above 32, cut at 255; the byte after it stays unread.
        while (c > 32) {
            text[length++] = static_cast<uint8_t>(c);
            ++stream.position;
            if (length == longest_number_text) break;
            c = peek_byte(stream);
        }
    }

    converted_number number = convert_number(text, length);
    if (!number.valid) {
        io_result = run_time_error::invalid_number;
        return 0;
    }
    return number.value;
}

}  // namespace win32
