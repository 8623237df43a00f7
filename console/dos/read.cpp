// Input: reading one number, and skipping the rest of a line.
//
// The buffer is refilled only when a byte is needed and none is left, never ahead of need, so a
// read from a terminal or an open pipe never waits for input that it will not use.
#include "console/common/control_codes.h"
#include "console/dos/layer_state.h"
#include "console/dos/number_text.h"

namespace dos {
namespace {

using common::carriage_return;
using common::ctrl_z;
using common::line_feed;

constexpr int end_of_input = -1;

// The next unread byte, without taking it. A fill that delivers nothing is the end of the input;
// so is a failed fill, whose error becomes the pending I/O result.
int peek_byte(text_stream& stream) {
    if (stream.position >= stream.end) {
        note_result(stream.transfer(stream));
        if (stream.end == 0) return end_of_input;
    }
    return stream.buffer[stream.position];
}

}  // namespace

int32_t read_number(text_stream& stream) {
    enter_operation();
    if (io_result != 0) return 0;

    // Every byte up to 32 is a blank, line ends included, except Ctrl-Z, which ends the input.
    int c = peek_byte(stream);
    while (c != end_of_input && c != ctrl_z && c <= 32) {
        ++stream.position;
        c = peek_byte(stream);
    }
    // No number before the end of the input: 0, and no error. A Ctrl-Z stays unread.
    if (c == end_of_input || c == ctrl_z) return 0;

    // The number's text: the run of bytes above 32, cut after the 32nd. The byte that ends it stays
    // unread; after a cut, the next byte is not even looked at.
    uint8_t text[longest_number_text];
    uint8_t length = 0;
    while (c > 32) {
        text[length++] = static_cast<uint8_t>(c);
        ++stream.position;
        if (length == longest_number_text) break;
        c = peek_byte(stream);
    }
    if (io_result != 0) return 0;  // a fill failed within the text: that failure is the result

    converted_number number = convert_number(text, length);
    if (!number.valid) {
        io_result = run_time_error::invalid_number;  // the whole text has been taken
        return 0;
    }
    return number.value;
}

void end_read_line(text_stream& stream) {
    enter_operation();
    if (io_result != 0) return;
    // Up to and including the next CR, and the LF after it, even when that LF comes only with the
    // next fill. An LF on its own ends nothing. A Ctrl-Z stays unread.
    for (;;) {
        int c = peek_byte(stream);
        if (c == end_of_input || c == ctrl_z) break;
        ++stream.position;
        if (c == carriage_return) {
            if (peek_byte(stream) == line_feed) ++stream.position;
            break;
        }
    }
    flush_stream(stream);
}

}  // namespace dos
