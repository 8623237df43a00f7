// The system operations of the standard streams: fill from a handle, hand the waiting bytes to a
// handle (a file and a character device differ), and a close that leaves the handle open.
//
// Each transfer empties the buffer, whether it succeeded or not: a failed read leaves it empty,
// and a failed write drops the bytes that were waiting.
#include "console/dos/layer_state.h"

namespace dos {
namespace {

uint16_t fill_from_handle(text_stream& stream) {
    uint16_t got = 0;
    uint16_t result = host::read(stream.handle, stream.buffer, stream_buffer_size, &got);
    stream.position = 0;
    stream.end = got;
    return result;
}

// A file or pipe that takes fewer bytes than it was given is full: error 101.
uint16_t write_to_file(text_stream& stream) {
    uint16_t waiting = stream.position;
    stream.position = 0;
    if (waiting == 0) return 0;  // nothing to hand over: no write call
    uint16_t written = 0;
    uint16_t result = host::write(stream.handle, stream.buffer, waiting, &written);
    if (result == 0 && written != waiting) result = 101;
    return result;
}

// A character device that takes part of the bytes is given the rest, until it takes nothing more;
// what it leaves is no error.
uint16_t write_to_device(text_stream& stream) {
    uint16_t waiting = stream.position;
    uint16_t done = 0;
    while (done < waiting) {
        uint16_t written = 0;
        uint16_t result = host::write(stream.handle, stream.buffer + done,
                                      static_cast<uint16_t>(waiting - done), &written);
        if (result != 0) {
            stream.position = 0;
            return result;
        }
        if (written == 0) break;
        done = static_cast<uint16_t>(done + written);
    }
    stream.position = 0;
    return 0;
}

// Handles 0 to 4 belong to the process, not to the program: closing a stream leaves them open.
uint16_t leave_handle_open(text_stream&) { return 0; }

}  // namespace

uint16_t open_handle(text_stream& stream) {
    stream.position = 0;
    stream.end = 0;
    stream.close = leave_handle_open;
    if (stream.mode == stream_mode::input) {
        stream.transfer = fill_from_handle;
        stream.flush = nullptr;
        return 0;
    }
    // A character device gets every statement's text at the statement's end; a file or pipe only
    // whole buffers, and the rest at exit.
    bool device = host::is_char_device(stream.handle);
    stream.transfer = device ? write_to_device : write_to_file;
    stream.flush = device ? write_to_device : nullptr;
    return 0;
}

}  // namespace dos
