// The programs that the stress runs cover: those of the tests' table of programs that read no
// terminal (ntable reads its terminal and not standard input), each run on its sample, and how
// each layer ends a run that finds its input closed.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace stress {

using stressed_program = harness::program;

// Every stressed program, or those that read a number.
inline std::vector<stressed_program> stressed(bool readers_only) {
    std::vector<stressed_program> chosen;
    for (const auto& program : harness::all_programs()) {
        if (program.reads == harness::reads::terminal) continue;
        if (readers_only && program.reads != harness::reads::standard_input) continue;
        chosen.push_back(program);
    }
    return chosen;
}

// zembra: an interrupt is run-time error 217 with the four-line report.
inline bool win32_layer(const stressed_program& program) { return program.layer == harness::layer::win32; }

// A closed standard input: the Win32-style layer reads an empty text (106), the DOS-style layer
// fails with invalid handle (6); realstep reads nothing.
inline int closed_input_status(const stressed_program& program) {
    if (program.reads != harness::reads::standard_input) return 0;
    return win32_layer(program) ? 106 : 6;
}

inline std::string path_of(const stressed_program& program) { return harness::program_path(program.name); }

inline std::string test_name(const stressed_program& program) { return program.name; }

}  // namespace stress
