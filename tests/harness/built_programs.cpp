/*
 * Runs nm on the programs under test and searches the symbol lines for how each one starts; the
 * lines come from running a tool through the harness and splitting its output.
 */
#include "tests/harness/built_programs.h"

#include <sstream>

#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace binary {

std::string dynamic_build_path(const std::string& program) {
    return std::string(DAYSTEP_BUILD_BIN_DIR) + "/" + program;
}

bool programs_under_test_have_no_c_library() {
    auto ends_with = [](const std::string& line, const std::string& end) {
        return line.size() > end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    };
    for (const std::string& program : harness::program_names()) {
        // Stays false when nm prints nothing, so a program whose symbols can't be listed fails the
        // check.
        bool own_start = false;
        for (const std::string& line : tool_output({"nm"}, harness::program_path(program))) {
            if (ends_with(line, " __libc_start_main")) return false;
            // The blanks and the T demand a global code symbol of exactly this name: "T
            // my_start_c" doesn't match.
            if (ends_with(line, " T _start_c")) own_start = true;
        }
        if (!own_start) return false;
    }
    return true;
}

std::vector<std::string> tool_output(const std::vector<std::string>& tool,
                                     const std::string& binary) {
    harness::run_options options;
    options.launcher = tool;
    options.launcher_runs_program = false;
    return lines_of(harness::run(binary, options).out);
}

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
    std::stringstream stream(text);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    return lines;
}

}  // namespace binary
