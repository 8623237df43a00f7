// The DOS-style console layer: what the five DOS-style main bodies call.
//
// Every run is console_start, then the main body, then halt_program: a run-time error ends the
// run there too, with a one-line report on standard output ("Runtime error NNN at SSSS:OOOO.")
// and the error number as the exit status; a keyboard interrupt ends it with status 255 and no
// report. After each read or write statement the main body calls check_io. All arithmetic of the
// main bodies wraps; nothing is range-tested.
#pragma once

#include <stdint.h>

#include "console/common/run_time_errors.h"
#include "console/dos/host/code_place.h"
#include "console/dos/text_stream.h"

namespace dos {

namespace run_time_error = common::run_time_error;

extern text_stream input;   // standard input
extern text_stream output;  // standard output

// The pending I/O result: 0, or the number of the failure that check_io will raise.
extern uint16_t io_result;

// The code whose low 8 bits become the exit status.
extern uint16_t halt_code;

// Where a run-time error was raised: the segment and offset of its place in the program.
extern code_place error_place;

// The program's main body, called by the layer's entry point.
[[noreturn, gnu::noinline]] void main_body();

// Start-up, the first call of every main body.
void console_start();

// Reads one number (blanks and line ends first); 0 with io_result 106 when the text is not a
// number; 0 with no error at the end of the input or at a Ctrl-Z.
int32_t read_number(text_stream& stream);

// Skips the rest of the current line and its CR LF (the line form of a read statement).
void end_read_line(text_stream& stream);

void write_number(text_stream& stream, int32_t value, int16_t width);
void write_char(text_stream& stream, uint8_t character, int16_t width);
void write_string(text_stream& stream, const uint8_t* text, uint8_t length, int16_t width);

// Ends a statement: calls the stream's flush operation if it has one.
void end_statement(text_stream& stream);

// Writes CR LF, then calls the flush operation if the stream has one.
void end_write_line(text_stream& stream);

// Raises the pending I/O result as a run-time error at the point right after the call.
void check_io();

[[noreturn]] void halt_program(uint16_t code);

// Ends the run with run-time error `error` raised at the code address `place`.
[[noreturn]] void run_error(uint16_t error, uintptr_t place);

// 32-bit arithmetic of the main bodies: the low 32 bits of the product; the quotient truncated
// toward zero with the remainder taking the dividend's sign. A divisor of 0 is run-time error 200
// at the caller's place. Both work on the unsigned bit patterns, so that no signed overflow can
// occur: -2147483648 div -1 gives -2147483648 (the quotient's low 32 bits) with remainder 0.
constexpr int32_t multiply(int32_t left, int32_t right) {
    return static_cast<int32_t>(static_cast<uint32_t>(left) * static_cast<uint32_t>(right));
}

struct quotient_remainder {
    int32_t quotient;
    int32_t remainder;
};

// The division itself, for a divisor other than 0.
constexpr quotient_remainder divide_nonzero(int32_t dividend, int32_t divisor) {
    const auto magnitude = [](int32_t value) {
        return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    };
    const uint32_t quotient = magnitude(dividend) / magnitude(divisor);
    const uint32_t remainder = magnitude(dividend) % magnitude(divisor);
    const bool negative_quotient = (dividend < 0) != (divisor < 0);
    return {static_cast<int32_t>(negative_quotient ? 0u - quotient : quotient),
            static_cast<int32_t>(dividend < 0 ? 0u - remainder : remainder)};
}

// The division with its test of the divisor: a call, whose return address is the caller's place.
quotient_remainder divide_tested(int32_t dividend, int32_t divisor);

// A constant divisor other than 0 (the day rule's 2) cannot fail, so its division is done in
// place, where it costs a shift or a test. Always inlined, by any build: the tested divide's
// return address must be the main body's place, not a place inside this function.
[[gnu::always_inline]] inline quotient_remainder divide(int32_t dividend, int32_t divisor) {
    if (__builtin_constant_p(divisor) && divisor != 0) return divide_nonzero(dividend, divisor);
    return divide_tested(dividend, divisor);
}

}  // namespace dos
