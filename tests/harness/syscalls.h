// Runs a program under strace and reads back the system calls it made, so that tests can pin when
// bytes reach the system and which calls a run makes.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/run_program.h"

namespace harness {

struct traced_call {
    std::string name;
    std::string line;  // the whole line as strace wrote it
    int fd = -1;       // first argument of read and write
    std::string bytes;  // the data of a write, or what a read delivered
    long result = 0;
};

struct trace {
    bool traced = false;  // false where tracing is refused (no ptrace)
    std::vector<traced_call> calls;   // every call after the program's execve
    std::vector<traced_call> writes;  // the write calls among them
    run_result result;
};

trace trace_run(const std::string& program, run_options options);

// The writes of one run with the input given as a closed pipe.
trace trace_writes(const std::string& program, const std::string& input, output_kind output);

}  // namespace harness
