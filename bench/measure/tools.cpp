/*
 * Measures a program by running it under valgrind or strace with the row's streams, and a binary
 * by reading what readelf and nm print. A run's figures go to a file that is read back after
 * streams.run returns. The empty string that find_tool gives for a missing tool makes the run
 * measurements return -1 or an empty list without starting anything.
 */
#include "bench/measure/tools.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "bench/measure/pieces.h"
#include "tests/harness/call_key.h"
#include "tests/harness/tool_reports.h"

namespace bench {
namespace {

std::vector<std::string> lines_of(const std::string& path) {
    return pieces(std::ifstream(path), '\n');
}

std::vector<std::string> command_lines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line = buffer;
        // fgets keeps the newline; a last line that ends without one is kept whole.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

}  // namespace

std::string find_tool(const std::string& name) {
    const char* path = getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    // Folders are tried in PATH order, so the first executable match wins, as in a shell.
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

long count_instructions(row_streams& streams, const std::string& valgrind,
                        const std::string& program, const std::string& profile_path) {
    if (valgrind.empty()) return -1;
    streams.run(
        {valgrind, "-q", "--tool=callgrind", "--callgrind-out-file=" + profile_path, program});
    // The total follows the 9 characters of the prefix: "summary: 1234" gives 1234. A profile
    // without that line, or no profile, gives -1.
    for (const std::string& line : lines_of(profile_path))
        if (line.rfind("summary: ", 0) == 0) return strtol(line.c_str() + 9, nullptr, 10);
    return -1;
}

std::vector<std::string> trace_calls(row_streams& streams, const std::string& strace,
                                     const std::string& program, const std::string& log_path) {
    std::vector<std::string> keys;
    if (strace.empty()) return keys;
    // -f also traces child processes, and -o keeps the trace out of the program's own error
    // output.
    streams.run({strace, "-f", "-qq", "-o", log_path, program});
    for (const std::string& line : lines_of(log_path)) {
        std::string key = harness::call_key(line);
        if (!key.empty()) keys.push_back(key);
    }
    unlink(log_path.c_str());
    return keys;
}

long count_allocations(row_streams& streams, const std::string& valgrind,
                       const std::string& program, const std::string& log_path) {
    // A program that is absent or not executable counts as not measured, rather than as a run
    // without allocations.
    if (valgrind.empty() || access(program.c_str(), X_OK) != 0) return -1;
    streams.run({valgrind, "--tool=memcheck", "--log-file=" + log_path, program});
    long allocations = harness::heap_allocations(lines_of(log_path));
    unlink(log_path.c_str());
    return allocations;
}

std::vector<std::string> libraries_needed_by(const std::string& binary) {
    // The quotes keep a path with spaces as one shell argument.
    return harness::needed_libraries(command_lines("readelf -d '" + binary + "' 2>/dev/null"));
}

std::vector<std::string> cxx_runtime_symbols_in(const std::string& binary) {
    return harness::cxx_runtime_symbols(command_lines("nm '" + binary + "' 2>/dev/null"));
}

}  // namespace bench
