// The programs that the stress runs cover, each with one number it reads and the answer it
// writes, and how each layer ends a run that is interrupted or finds its input closed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/run_program.h"

namespace stress {

struct stressed_program {
    std::string name;
    std::string number;  // what it reads ("" when it reads nothing)
    std::string answer;  // what it writes for that number, and nothing else
    bool win32_layer;    // zembra: an interrupt is run-time error 217 with the four-line report
    int closed_input_status;
};

// fill300 from 301 on: every second of its 300 entries counts up, each entry after a blank.
inline std::string filled_table() {
    std::string text;
    for (int count = 1; count <= 150; ++count) text += " " + std::to_string(count) + " 0";
    return text;
}

inline const std::vector<stressed_program>& all_programs() {
    // A closed standard input: the Win32-style layer reads an empty text (106), the DOS-style
    // layer fails with invalid handle (6); realstep reads nothing. Each number's work touches
    // nothing beyond the pages a short run touches anyway (days16 with 447 would fill its whole
    // table after the read, and the peak memory seen would depend on when it was looked at).
    static const std::vector<stressed_program> programs = {
        {"zembra", "27", "113\r\n", true, 106},
        {"days32", "27", "113", false, 6},
        {"days16", "27", "113\r\n", false, 6},
        {"fill300", "301", filled_table(), false, 6},
        {"realstep", "", "", false, 0},
    };
    return programs;
}

// Every stressed program, or those that read a number.
inline std::vector<stressed_program> stressed(bool readers_only) {
    std::vector<stressed_program> chosen;
    for (const auto& program : all_programs()) {
        if (readers_only && program.number.empty()) continue;
        chosen.push_back(program);
    }
    return chosen;
}

inline std::string path_of(const stressed_program& program) { return harness::program_path(program.name); }

inline std::string test_name(const stressed_program& program) { return program.name; }

// How GoogleTest shows a program in a test's name and messages.
inline void PrintTo(const stressed_program& program, std::ostream* out) { *out << program.name; }

}  // namespace stress
