#include "tests/harness/syscalls.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>

namespace harness {
namespace {

// The quoted string argument of strace -xx: every byte as \xNN.
std::string hex_bytes(const std::string& quoted) {
    std::string bytes;
    for (size_t i = 0; i + 3 < quoted.size() + 1; i += 4) {
        if (quoted.compare(i, 2, "\\x") != 0) break;
        bytes += static_cast<char>(strtol(quoted.substr(i + 2, 2).c_str(), nullptr, 16));
    }
    return bytes;
}

}  // namespace

trace trace_run(const std::string& program, run_options options) {
    char pattern[] = "/tmp/daystep-trace-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    const std::string log = pattern;
    options.launcher = {"strace", "-qq", "-xx", "-s", "65536", "-e", "signal=none", "-o", log};
    trace traced;
    traced.result = run(program, options);

    std::ifstream file(log);
    std::string line;
    bool after_exec = false;
    const std::regex io_call("^(read|write)\\(([0-9]+), \"([^\"]*)\".*= (-?[0-9]+).*$");
    const std::regex any_call("^([a-z_0-9]+)\\(.*$");
    while (std::getline(file, line)) {
        std::smatch match;
        if (!std::regex_match(line, match, any_call)) continue;
        if (match[1] == "execve") {
            after_exec = true;
            traced.traced = true;
            continue;
        }
        if (!after_exec) continue;
        traced_call call;
        call.name = match[1];
        call.line = line;
        if (std::regex_match(line, match, io_call)) {
            call.fd = std::stoi(match[2]);
            call.bytes = hex_bytes(match[3]);
            call.result = std::stol(match[4]);
        }
        traced.calls.push_back(call);
        if (call.name == "write") traced.writes.push_back(call);
    }
    unlink(log.c_str());
    return traced;
}

trace trace_writes(const std::string& program, const std::string& input, output_kind output) {
    run_options options;
    options.stdin_bytes = input;
    options.output = output;
    return trace_run(program, options);
}

}  // namespace harness
