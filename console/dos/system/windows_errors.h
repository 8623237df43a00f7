// The DOS error numbers that the Windows system interface gives Windows error codes: its own
// mapping, named apart from system.h so that a Windows test tool can hold it to its whole table,
// most of whose failures Wine cannot make.
#pragma once

#include <stdint.h>

namespace dos::system {

// A failed read's number; 0 for success and for a pipe whose writer has gone, the end of the input.
uint16_t read_error(uint32_t code);

// A failed write's number; 0 for success.
uint16_t write_error(uint32_t code);

}  // namespace dos::system
