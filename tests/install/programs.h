// The six programs as the install tests see them: one run each, and the exit statuses that each
// manual page must name (every status the program's tests produce).
#pragma once

#include <string>
#include <vector>

#include "tests/harness/run_program.h"

namespace install_tests {

struct program {
    const char* name;
    const char* input;   // standard input of the one run, through a closed pipe
    const char* output;  // what standard output must hold, as a regular expression
    int status;
    std::vector<int> statuses;  // the statuses its page names
};

// The DOS-style programs that read and write standard input and output meet the same failures.
inline const std::vector<int> dos_stream_statuses = {0, 5, 6, 101, 106, 160, 161, 162, 255};

inline const std::vector<program> programs = {
    {"zembra", "27", "113\r\n", 0, {0, 5, 6, 101, 106, 161, 162, 200, 201, 215, 217}},
    {"days32", "27", "113", 0, dos_stream_statuses},
    {"days16", "447", "30000\r\n", 0, dos_stream_statuses},
    // A run has no controlling terminal, so ntable ends at start-up with its report.
    {"ntable", "7", "Runtime error 152 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n", 152, {0, 106, 152, 255}},
    {"fill300", "300", "( 0){300}", 0, dos_stream_statuses},
    {"realstep", "27", "", 0, {0, 255}},
};

}  // namespace install_tests
