// The system operations of the standard streams: fill from a handle, and hand the waiting bytes
// to a handle; with the I/O result of a failed read.
#include "console/common/waiting_rest.h"
#include "console/win32/layer_state.h"

namespace win32 {

uint16_t read_error_result(uint32_t code) {
    if (run_time_error::is_critical_system_code(code))
        return run_time_error::of_critical_system_code(code);
    if (code == host::error_sharing_violation || code == host::error_dir_not_empty ||
        code == host::error_already_exists)
        return run_time_error::access_denied;
    return static_cast<uint16_t>(code);
}

// A failed read counts as the end of the input and sets io_result; a broken pipe is the end of
// the input and no failure at all. End of input is kept: once a fill has delivered nothing, later
// fills deliver nothing without another read call (a terminal delivers nothing once per
// end-of-file key, and no program asks for a second one).
void fill_from_handle(text_stream& stream) {
    uint32_t got = 0;
    uint32_t code = 0;
    if (!stream.ended) code = host::read(stream.handle, stream.buffer, stream_buffer_size, &got);
    stream.position = 0;
    stream.end = static_cast<uint16_t>(got);
    stream.ended = got == 0;
    if (code != 0 && code != host::error_broken_pipe) io_result = read_error_result(code);
}

void write_to_handle(text_stream& stream) {
    uint32_t waiting = stream.position;
    if (waiting == 0) return;  // nothing to hand over: no write call
    uint32_t written = 0;
    uint32_t code = host::write(stream.handle, stream.buffer, waiting, &written);
    if (code == host::error_operation_aborted) {
        // Cut short by control-C, which is no failure of the device: the rest waits for the exit
        // path's close_stream, and the event is acted on as for a write it came to before any byte.
        stream.position = common::keep_rest_waiting(stream.buffer, static_cast<uint16_t>(waiting),
                                                    static_cast<uint16_t>(written));
        host::act_on_interrupt();
        return;
    }
    // Emptied only now: an interrupt acted on inside the write takes the exit path, whose
    // close_stream must still find the bytes that did not go out.
    stream.position = 0;
    if (code != 0 || written != waiting) io_result = run_time_error::disk_full;
}

}  // namespace win32
