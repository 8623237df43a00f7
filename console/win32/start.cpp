// The layer's state and start-up.
//
// Every global starts as zero (the system hands a new process zeroed memory), so the streams are
// closed, io_result is 0 and the error record is empty before console_start runs.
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
void open_stream(text_stream& stream, system::handle handle, stream_mode mode, bool char_device) {
    stream.handle = handle;
    stream.mode = mode;
    stream.transfer = mode == stream_mode::input ? fill_from_handle : write_to_handle;
    stream.flush = mode == stream_mode::output && char_device ? write_to_handle : nullptr;
}

}  // namespace

void start_layer(uintptr_t place) {
    body_return = place;
    system::install_handlers({on_interrupt, on_fault});
    const system::handle output_handle = system::standard_handle(system::standard::output);
    const system::handle error_handle = system::standard_handle(system::standard::error);
    const bool output_is_device = system::is_char_device(output_handle);
    const bool error_is_device = system::is_char_device(error_handle);
    open_stream(input, system::standard_handle(system::standard::input), stream_mode::input, false);
    open_stream(output, output_handle, stream_mode::output, output_is_device);
    open_stream(error_output, error_handle, stream_mode::output, error_is_device);
    open_stream(report, output_handle, stream_mode::output, output_is_device);
    open_stream(error_spare, error_handle, stream_mode::output, error_is_device);
}

}  // namespace win32
