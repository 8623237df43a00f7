// The run-time error numbers, named once for both console layers, their system interfaces and the
// programs: the number that check_io or run_error ends a run with, its report's number and its
// exit status. Each layer raises the ones its own rules name. The assembly takes the first
// critical error's number through the preprocessor. (The tests write the numbers out: they are
// the expectations.)
#pragma once

// The run-time error of critical-error code 0; code c is this + c.
#define RUN_TIME_ERROR_CRITICAL_FIRST 150

#ifndef __ASSEMBLER__

#include <stdint.h>

namespace common::run_time_error {

// Failed reads and writes of a handle.
constexpr uint16_t access_denied = 5;
constexpr uint16_t invalid_handle = 6;
constexpr uint16_t disk_full = 101;  // a file or pipe took fewer bytes than it was given
constexpr uint16_t stream_closed = 103;
constexpr uint16_t stream_not_input = 104;   // a read on a stream in output mode
constexpr uint16_t stream_not_output = 105;  // a write on a stream in input mode
constexpr uint16_t invalid_number = 106;

// The critical device errors, 150 + the critical-error code (0 to 12).
constexpr uint16_t critical_first = RUN_TIME_ERROR_CRITICAL_FIRST;
constexpr uint16_t device_not_ready = critical_first + 0x02;
constexpr uint16_t write_fault = critical_first + 0x0A;
constexpr uint16_t read_fault = critical_first + 0x0B;
constexpr uint16_t general_failure = critical_first + 0x0C;

// Windows names the critical errors by the system codes 19 to 31, the critical-error code + 19 (21,
// not ready, is 152; 31, general failure, is 162).
constexpr bool is_critical_system_code(uint32_t code) { return code >= 19 && code <= 31; }
constexpr uint16_t of_critical_system_code(uint32_t code) {
    return static_cast<uint16_t>(critical_first + (code - 19));
}

// Faults, and the tests that the main bodies make.
constexpr uint16_t division_by_zero = 200;
constexpr uint16_t range_check = 201;
constexpr uint16_t stack_overflow = 202;
constexpr uint16_t float_overflow = 205;
constexpr uint16_t float_underflow = 206;
constexpr uint16_t float_invalid = 207;
constexpr uint16_t arithmetic_overflow = 215;
constexpr uint16_t protection_fault = 216;
constexpr uint16_t control_c = 217;  // also any other exception of error severity
constexpr uint16_t privileged_instruction = 218;
constexpr uint16_t other_exception = 255;

// Not a run-time error: the exit status of a DOS-style program that the keyboard interrupt ended,
// with no report.
constexpr uint8_t interrupt_status = 255;

}  // namespace common::run_time_error

#endif  // __ASSEMBLER__
