// The measurements that other tools make: user-space instructions (callgrind), system calls
// (strace), heap allocations (memcheck), and what a binary links (readelf, nm). Each runs the
// program with the row's own streams.
#pragma once

#include <string>
#include <vector>

#include "bench/measure/spawn.h"

namespace bench {

// The path of a tool on the PATH, or "" when it is not installed.
std::string find_tool(const std::string& name);

// User-space instructions of one run, counted by callgrind, whose profile is left in
// profile_path for callgrind_annotate; -1 when not measured.
long count_instructions(row_streams& streams, const std::string& valgrind,
                        const std::string& program, const std::string& profile_path);

// The keys (tests/harness/call_key.h) of the system calls of one run, execve first.
std::vector<std::string> trace_calls(row_streams& streams, const std::string& strace,
                                     const std::string& program, const std::string& log_path);

// Heap allocations of one run under memcheck; -1 when not measured.
long count_allocations(row_streams& streams, const std::string& valgrind,
                       const std::string& program, const std::string& log_path);

// The shared libraries a dynamically linked binary needs (readelf -d).
std::vector<std::string> libraries_needed_by(const std::string& binary);

// Symbols of the C++ run-time library that a binary holds (nm).
std::vector<std::string> cxx_runtime_symbols_in(const std::string& binary);

}  // namespace bench
