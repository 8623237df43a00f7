// The system operations of the standard streams: fill from a handle, hand the waiting bytes to a
// handle (a file and a character device differ), and a close that leaves the handle open.
//
// Each transfer empties the buffer, whether it succeeded or not: a failed read leaves it empty,
// and a failed write drops the bytes that were waiting. Only a write that the keyboard interrupt
// cut short keeps its rest, for the exit path.
#include "console/common/waiting_rest.h"
#include "console/dos/layer_state.h"

namespace dos {
namespace {

// End of input is kept: once a fill has delivered nothing, later fills deliver nothing without
// another read call. A terminal delivers nothing once per end-of-file key, so a line skip after a
// number that met the end asks for no second one; a file or pipe would deliver nothing anyway.
// The fill that met the end left the buffer empty (position and end 0).
uint16_t fill_from_handle(text_stream& stream) {
    if (stream.ended) return 0;
    uint16_t got = 0;
    uint16_t result = system::read(stream.handle, stream.buffer, stream_buffer_size, &got);
    stream.position = 0;
    stream.end = got;
    stream.ended = got == 0;
    return result;
}

// A write that the keyboard interrupt cut short is no failure of the device: the rest waits at
// the front of the buffer, and the interrupt is acted on as for a write that it came to before
// any byte, so the exit path hands the rest on, once.
void keep_rest_and_act(text_stream& stream, uint16_t waiting, uint16_t written) {
    stream.position = common::keep_rest_waiting(stream.buffer, waiting, written);
    system::act_on_interrupt();
}

// A file or pipe that takes fewer bytes than it was given is full. The buffer is
// emptied before the write, so that an interrupt acted on while the write waits (a full pipe)
// leaves the exit path nothing to wait on again.
uint16_t write_to_file(text_stream& stream) {
    uint16_t waiting = stream.position;
    stream.position = 0;
    if (waiting == 0) return 0;  // nothing to hand over: no write call
    uint16_t written = 0;
    uint16_t result = system::write(stream.handle, stream.buffer, waiting, &written);
    if (result == system::cut_short_by_interrupt) {
        keep_rest_and_act(stream, waiting, written);
        return 0;
    }
    if (result == 0 && written != waiting) result = run_time_error::disk_full;
    return result;
}

// A character device that takes part of the bytes is given the rest, until it takes nothing more;
// what it leaves is no error. The rest always waits at the front of the buffer, so that an
// interrupt acted on in a later write hands on only what did not go out.
uint16_t write_to_device(text_stream& stream) {
    while (stream.position > 0) {
        const uint16_t waiting = stream.position;
        uint16_t written = 0;
        uint16_t result = system::write(stream.handle, stream.buffer, waiting, &written);
        if (result == system::cut_short_by_interrupt) {
            keep_rest_and_act(stream, waiting, written);
        } else if (result != 0 || written == 0) {
            stream.position = 0;
            return result;
        } else {
            stream.position = common::keep_rest_waiting(stream.buffer, waiting, written);
        }
    }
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
    bool device = system::is_char_device(stream.handle);
    stream.transfer = device ? write_to_device : write_to_file;
    stream.flush = device ? write_to_device : nullptr;
    return 0;
}

}  // namespace dos
