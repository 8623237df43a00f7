// The result check, run-time errors, the report and the exit path: the one way the program ends.
//
// In order: the code and the error's place are recorded, both streams are closed (standard
// output hands on every waiting byte first), the handlers that start-up replaced are put back,
// the report line of a run-time error goes to standard output, and the process ends with the low
// 8 bits of halt_code as its status.
#include "console/common/digits.h"
#include "console/dos/layer_state.h"

namespace dos {
namespace {

enum class ending : uint8_t { normal, run_time_error, keyboard_interrupt };

// Closing hands the waiting bytes of an output stream on, whatever io_result holds. Returns the
// result of that hand-over.
uint16_t close_stream(text_stream& stream) {
    if (stream.mode == stream_mode::closed) return 0;
    uint16_t handed_over = stream.mode == stream_mode::output ? stream.transfer(stream) : 0;
    if (stream.close != nullptr) stream.close(stream);
    stream.mode = stream_mode::closed;
    return handed_over;
}

void put_decimal3(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>('0' + value / 100 % 10);
    at[1] = static_cast<uint8_t>('0' + value / 10 % 10);
    at[2] = static_cast<uint8_t>('0' + value % 10);
}

// "Runtime error NNN at SSSS:OOOO." and CR LF. A failure of it changes nothing.
void write_report() {
    uint8_t line[] = "Runtime error 000 at 0000:0000.\r\n";
    put_decimal3(line + 14, halt_code);
    common::put_hex(line + 21, error_place.segment, 4);
    common::put_hex(line + 26, error_place.offset, 4);
    system::write_report(line, sizeof line - 1);
}

[[noreturn]] void take_exit_path(ending how, uint16_t code, uintptr_t place) {
    system::begin_exit();
    halt_code = code;
    error_place = how == ending::run_time_error ? system::place_of(place) : code_place{0, 0};

    close_stream(input);
    uint16_t handed_over = close_stream(output);
    // Output lost at the end of an otherwise normal run is a run-time error, not a success; its
    // place is where the main body called halt_program.
    if (how == ending::normal && handed_over != 0) {
        how = ending::run_time_error;
        halt_code = handed_over;
        error_place = system::place_of(place);
    }

    system::restore_handlers();
    if (how == ending::run_time_error) write_report();
    system::exit_process(static_cast<uint8_t>(halt_code & 0xFF));
}

}  // namespace

void check_io() {
    enter_placed_operation();
    // The pending result is not cleared: nothing of the main body runs after this.
    if (io_result != 0) run_error(io_result, body_place);
}

void halt_program(uint16_t code) {
    enter_placed_operation();
    take_exit_path(ending::normal, code, body_place);
}

void run_error(uint16_t error, uintptr_t place) {
    // An error while the exit path runs (a fault, or an operation of a re-bound stream) ends the
    // process with the status already decided.
    if (system::exit_begun()) system::exit_process(static_cast<uint8_t>(halt_code & 0xFF));
    take_exit_path(ending::run_time_error, error, place);
}

void end_by_interrupt() {
    take_exit_path(ending::keyboard_interrupt, run_time_error::interrupt_status, 0);
}

}  // namespace dos
