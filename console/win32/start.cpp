// The layer's state, the system transfer operations and start-up.
//
// Every global starts as zero (the system hands a new process zeroed memory), so the streams are
// closed, io_result is 0 and the error record is empty before console_start runs.
#include "console/common/waiting_rest.h"
#include "console/win32/layer_state.h"

namespace win32 {

text_stream input;
text_stream output;
text_stream report;
text_stream error_output;
text_stream error_spare;
uint16_t io_result;
uint32_t halt_code;
error_record error;
uintptr_t body_place;
uintptr_t body_return;

namespace {

void on_interrupt() { run_error(run_time_error::control_c, body_place); }

void on_fault(uint16_t number, uintptr_t place) { run_error(number, place); }

// Its positions are already 0, as every global is at start-up.
void open_stream(text_stream& stream, host::handle handle, stream_mode mode, bool char_device) {
    stream.handle = handle;
    stream.mode = mode;
    stream.transfer = mode == stream_mode::input ? read_from_handle : write_to_handle;
    stream.flush = mode == stream_mode::output && char_device ? write_to_handle : nullptr;
}

}  // namespace

uint16_t read_error_result(uint32_t code) {
    if (run_time_error::is_critical_system_code(code))
        return run_time_error::of_critical_system_code(code);
    if (code == 32 || code == 145 || code == 183) return run_time_error::access_denied;
    return static_cast<uint16_t>(code);
}

// A failed read counts as the end of the input and sets io_result; a broken pipe is the end of
// the input and no failure at all.
void read_from_handle(text_stream& stream) {
    uint32_t got = 0;
    uint32_t code = host::read(stream.handle, stream.buffer, stream_buffer_size, &got);
    stream.position = 0;
    stream.end = static_cast<uint16_t>(got);
    if (code != 0 && code != host::error_broken_pipe) io_result = read_error_result(code);
}

void write_to_handle(text_stream& stream) {
    uint32_t waiting = stream.position;
    if (waiting == 0) return;  // nothing to hand over: no write call
    uint32_t written = 0;
    uint32_t code = host::write(stream.handle, stream.buffer, waiting, &written);
    if (code == host::error_operation_aborted) {
        // Cut short by control-C, which is no failure of the device: the rest waits for the exit
        // path's final flush, and the event is acted on as for a write it came to before any byte.
        stream.position = common::keep_rest_waiting(stream.buffer, static_cast<uint16_t>(waiting),
                                                    static_cast<uint16_t>(written));
        host::act_on_interrupt();
        return;
    }
    // Emptied only now: an interrupt acted on inside the write takes the exit path, whose final
    // flush must still find the bytes that did not go out.
    stream.position = 0;
    if (code != 0 || written != waiting) io_result = run_time_error::disk_full;
}

void start_layer(uintptr_t chain_start) {
    body_return = chain_start;
    host::install_handlers({on_interrupt, on_fault});
    const host::handle output_handle = host::standard_handle(host::standard::output);
    const host::handle error_handle = host::standard_handle(host::standard::error);
    const bool output_is_device = host::is_char_device(output_handle);
    const bool error_is_device = host::is_char_device(error_handle);
    open_stream(input, host::standard_handle(host::standard::input), stream_mode::input, false);
    open_stream(output, output_handle, stream_mode::output, output_is_device);
    open_stream(error_output, error_handle, stream_mode::output, error_is_device);
    open_stream(report, output_handle, stream_mode::output, output_is_device);
    open_stream(error_spare, error_handle, stream_mode::output, error_is_device);
}

}  // namespace win32
