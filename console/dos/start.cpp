// The layer's state and start-up.
//
// Every global starts as zero (Linux and Windows hand a new process zeroed memory; on DOS the
// DOS entry zeroes them before anything else runs), so the streams are closed, io_result is 0
// and error_place is 0:0 before console_start runs, and so are all the globals of the main body.
#include "console/dos/layer_state.h"

namespace dos {

text_stream input;
text_stream output;
uint16_t io_result;
uint16_t halt_code;
code_place error_place;
uintptr_t body_place;

namespace {

void on_division_fault(uintptr_t place) {
    run_error(run_time_error::division_by_zero, place);
}

void open_standard(text_stream& stream, uint16_t handle, stream_mode mode) {
    stream.handle = handle;
    stream.mode = mode;
    stream.open = open_handle;
    note_result(stream.open(stream));
}

}  // namespace

void console_start() {
    system::install_handlers({end_by_interrupt, on_division_fault});
    open_standard(input, 0, stream_mode::input);
    open_standard(output, 1, stream_mode::output);
}

}  // namespace dos
