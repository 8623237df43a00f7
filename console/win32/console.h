// The console layer of the 64-bit day counter: what a main body calls.
//
// Every run is console_start, then the main body, then halt_program, which is the one way out: a
// run-time error ends the run there too, with a four-line report on standard output and the error
// number as the exit status. After each read or write statement the main body calls check_io.
#pragma once

#include <stdint.h>

#include "console/common/return_address.h"
#include "console/common/run_time_errors.h"
#include "console/win32/text_stream.h"

namespace win32 {

namespace run_time_error = common::run_time_error;

// The streams that a main body reads and writes.
extern text_stream input;
extern text_stream output;

// The pending I/O result: 0, or the number of the failure that check_io will raise.
extern uint16_t io_result;

// The code that becomes the exit status.
extern uint32_t halt_code;

// The program's main body, called by the process's entry (entry.cpp).
[[noreturn, gnu::noinline]] void main_body();

// The start-up proper; place is where the main body would return to (the report's body_return).
void start_layer(uintptr_t place);

// Start-up, the first call of the main body. Inlined so that it can take the place to which the
// main body would return: the outermost level of the report's call chain.
[[gnu::always_inline]] inline void console_start() { start_layer(common::return_address()); }

// Reads one number: blanks, then the run of bytes above 32; 0 with io_result 106 when it is not a
// valid signed 64-bit number.
int64_t read_number(text_stream& stream);

// Ends a statement: calls the stream's flush operation if it has one.
void end_statement(text_stream& stream);

// Writes value in decimal, right-aligned in width with spaces.
void write_number(text_stream& stream, int32_t value, int32_t width);

// Writes CR LF, then flushes a stream on a character device.
void end_write_line(text_stream& stream);

// Raises the pending I/O result as a run-time error; the place is the point right after the call.
void check_io();

// Ends the run with run-time error `error` raised at the point right after the call.
[[noreturn]] void run_error(uint16_t error);

// Ends the run with run-time error `error` raised at the code address `place`.
[[noreturn]] void run_error(uint16_t error, uintptr_t place);

[[noreturn]] void halt_program(uint32_t code);

}  // namespace win32
