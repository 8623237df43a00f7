// The instruction at a place that a report names, read back from the program's own code, so that
// a fault test can check that the place is the faulting instruction itself (not the one after
// it, nor a caller).
#pragma once

#include <string>

namespace harness {

// The mnemonic of the instruction that starts at offset from the program's image start (its
// symbol __executable_start), e.g. "idiv" or "brk"; "" where there is none or a tool is missing.
std::string instruction_at(const std::string& program, unsigned long offset);

}  // namespace harness
