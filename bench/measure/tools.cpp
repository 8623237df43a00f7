#include "bench/measure/tools.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/harness/call_key.h"

namespace bench {
namespace {

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> command_lines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line = buffer;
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
    for (const std::string& line : lines_of(profile_path))
        if (line.rfind("summary: ", 0) == 0) return strtol(line.c_str() + 9, nullptr, 10);
    return -1;
}

std::vector<std::string> trace_calls(row_streams& streams, const std::string& strace,
                                     const std::string& program, const std::string& log_path) {
    std::vector<std::string> keys;
    if (strace.empty()) return keys;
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
    if (valgrind.empty() || access(program.c_str(), X_OK) != 0) return -1;
    streams.run({valgrind, "--tool=memcheck", "--log-file=" + log_path, program});
    const std::regex usage("total heap usage: ([0-9,]+) allocs");
    long allocations = -1;
    for (const std::string& line : lines_of(log_path)) {
        std::smatch match;
        if (!std::regex_search(line, match, usage)) continue;
        std::string digits = std::regex_replace(match[1].str(), std::regex(","), "");
        allocations = strtol(digits.c_str(), nullptr, 10);
    }
    unlink(log_path.c_str());
    return allocations;
}

std::vector<std::string> needed_libraries(const std::string& binary) {
    std::vector<std::string> needed;
    const std::regex entry("\\(NEEDED\\).*\\[(.*)\\]");
    for (const std::string& line : command_lines("readelf -d '" + binary + "' 2>/dev/null")) {
        std::smatch match;
        if (std::regex_search(line, match, entry)) needed.push_back(match[1]);
    }
    return needed;
}

std::vector<std::string> cxx_runtime_symbols(const std::string& binary) {
    std::vector<std::string> found;
    const std::regex runtime(" (__cxa_|__gxx_|_ZSt|_ZNSt)[^ ]*$");
    for (const std::string& line : command_lines("nm '" + binary + "' 2>/dev/null")) {
        std::smatch match;
        if (std::regex_search(line, match, runtime)) found.push_back(match[0].str().substr(1));
    }
    return found;
}

}  // namespace bench
