// The result check, run-time errors, the report and the exit path: the one way the program ends.
#include "console/common/digits.h"
#include "console/win32/layer_state.h"

namespace win32 {
namespace {

void put_text(const char* text) {
    uint32_t length = 0;
    while (text[length] != 0) ++length;
    put_bytes(report, reinterpret_cast<const uint8_t*>(text), length);
}

void put_decimal(uint16_t value) {
    uint8_t digits[5];
    const uint8_t* text = common::put_decimal(digits + sizeof digits, uint32_t{value}, false);
    put_bytes(report, text, static_cast<uint32_t>(digits + sizeof digits - text));
}

// A code address as 8 upper-case hexadecimal digits: the low 32 bits of its offset into the
// program's image, the same from run to run wherever the system loads the program.
void put_place(uintptr_t address) {
    uint32_t offset = static_cast<uint32_t>(address - system::image_base());
    uint8_t digits[8];
    common::put_hex(digits, offset, 8);
    put_bytes(report, digits, sizeof digits);
}

void end_report_line() {
    put_bytes(report, line_end, sizeof line_end);
    flush_stream(report);
}

// Four lines: the error and its place, the place again, the one level of the call chain (the
// main body, whose caller is the entry), and an empty line.
void write_report() {
    put_text("Runtime error ");
    put_decimal(error.number);
    put_text(" at $");
    put_place(error.error_place);
    end_report_line();
    put_text("  $");
    put_place(error.error_place);
    end_report_line();
    put_text("  $");
    put_place(error.body_return);
    end_report_line();
    end_report_line();
}

void record_error(uint16_t number, uintptr_t place) {
    error.recorded = true;
    error.number = number;
    error.error_place = place;
    error.body_return = body_return;
}

// Closing a stream at the exit hands over every waiting byte, with or without a flush operation.
void close_stream(text_stream& stream) {
    if (stream.mode == stream_mode::output && io_result == 0) stream.transfer(stream);
}

[[noreturn]] void take_exit_path(uint32_t code) {
    system::begin_exit();
    halt_code = code;
    if (error.recorded) write_report();
    close_stream(output);
    // Output lost at the end of an otherwise normal run is a failure, not a success.
    if (!error.recorded && io_result != 0) {
        uint16_t number = io_result;
        io_result = 0;
        record_error(number, body_place);
        halt_code = number;
        write_report();
    }
    close_stream(error_output);
    close_stream(report);
    close_stream(error_spare);
    system::exit_process(halt_code);
}

}  // namespace

void run_error(uint16_t number, uintptr_t place) {
    // A fault while the exit path runs ends the process with the status already decided.
    if (system::exit_begun()) system::exit_process(halt_code);
    record_error(number, place);
    take_exit_path(number);
}

void check_io() {
    enter_placed_operation();
    if (io_result != 0) {
        uint16_t number = io_result;
        io_result = 0;  // cleared first, so that the report can be written
        run_error(number, body_place);
    }
}

void run_error(uint16_t number) {
    run_error(number, common::return_address());
}

void halt_program(uint32_t code) {
    enter_placed_operation();
    take_exit_path(code);
}

}  // namespace win32
