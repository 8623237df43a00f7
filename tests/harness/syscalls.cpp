#include "tests/harness/syscalls.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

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

std::string temp_log() {
    char pattern[] = "/tmp/daystep-trace-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    return pattern;
}

const std::vector<std::string> strace_words = {"strace", "-qq", "-xx", "-s", "65536", "-e",
                                               "signal=none"};

// The calls of an strace log after the program's execve.
std::vector<traced_call> strace_calls(const std::string& log, bool* traced) {
    std::vector<traced_call> calls;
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
            *traced = true;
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
        calls.push_back(call);
    }
    return calls;
}

// The calls of the emulator's own log of the program's calls (qemu's -strace: "PID name(a,b,c) =
// result"), each line written as strace writes it ("name(a, b, c) = result"), so that a test reads
// both logs alike. The log names no bytes: those of each read and write of a standard descriptor
// are taken from the host's calls of the same kind and descriptor, in order, which the emulator
// makes one for one on the program's behalf (standard input and output: the emulator's own
// writes to standard error are its log). The log comes on standard error, where the emulator
// writes it by default: a log file of its own would take the lowest free descriptor, which is a
// standard one when the run closes it (and the program's writes to it would land in the log).
// The programs write nothing there, so what remains of standard error after the log is kept.
std::vector<traced_call> emulated_calls(std::string& err, const std::vector<traced_call>& host,
                                        bool* traced) {
    std::vector<traced_call> calls;
    std::istringstream log(err);
    std::string line, rest;
    const std::regex emulated_call("^[0-9]+ ([a-z_0-9]+)\\((.*)\\) = (-?[0-9]+)(.*)$");
    const std::regex exit_call("^[0-9]+ (exit|exit_group)\\((.*)\\)$");
    const std::regex signal_line("^(--- |[0-9]+ ).*$");
    size_t host_at[2][2] = {};  // the next host read or write of standard input and output
    while (std::getline(log, line)) {
        std::smatch match;
        traced_call call;
        std::string arguments;
        if (std::regex_match(line, match, emulated_call)) {
            call.name = match[1];
            arguments = match[2];
            call.result = std::stol(match[3]);
            call.line = call.name + "(" + std::regex_replace(arguments, std::regex(","), ", ") +
                        ") = " + match[3].str() + match[4].str();
        } else if (std::regex_match(line, match, exit_call)) {
            call.name = match[1];
            call.line = call.name + "(" + match[2].str() + ")";
        } else {
            if (!std::regex_match(line, signal_line)) rest += line + "\n";
            continue;
        }
        *traced = true;
        const bool io = call.name == "read" || call.name == "write";
        if (io) call.fd = static_cast<int>(strtol(arguments.c_str(), nullptr, 10));
        if (io && (call.fd == 0 || call.fd == 1)) {
            const int kind = call.name == "write";
            size_t& at = host_at[kind][call.fd];
            while (at < host.size() && (host[at].name != call.name || host[at].fd != call.fd)) ++at;
            if (at < host.size()) call.bytes = host[at++].bytes;
        }
        calls.push_back(call);
    }
    err = rest;
    return calls;
}

}  // namespace

trace trace_run(const std::string& program, run_options options) {
    const std::string log = temp_log();
    trace traced;
    options.launcher = strace_words;
    if (!emulated()) {
        options.launcher.insert(options.launcher.end(), {"-o", log});
        traced.result = run(program, options);
        traced.calls = strace_calls(log, &traced.traced);
    } else {
        // The emulator logs the program's calls; strace, tracing the emulator, adds their bytes.
        options.launcher.insert(options.launcher.end(), {"-e", "trace=execve,read,write", "-o", log});
        options.emulator_options = {"-strace"};
        traced.result = run(program, options);
        bool host_traced = false;
        const auto host = strace_calls(log, &host_traced);
        if (host_traced) traced.calls = emulated_calls(traced.result.err, host, &traced.traced);
    }
    for (const auto& call : traced.calls)
        if (call.name == "write") traced.writes.push_back(call);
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
