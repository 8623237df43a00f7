// What tools report about a run or a binary, read from their output: memcheck's heap summary,
// readelf's list of needed libraries, nm's symbols of the C++ run-time library. Shared by the
// binary tests and the benchmark, so that both read the tools alike.
#pragma once

#include <string>
#include <vector>

namespace harness {

// The allocations of memcheck's heap summary in its log, or -1 when the log has none.
long heap_allocations(const std::vector<std::string>& memcheck_log);

// The libraries of the NEEDED entries that readelf -d lists.
std::vector<std::string> needed_libraries(const std::vector<std::string>& readelf_lines);

// The symbols that nm lists which belong to the C++ run-time library: exception support
// (__cxa_, __gxx_), the standard library (std::), operator new and delete.
std::vector<std::string> cxx_runtime_symbols(const std::vector<std::string>& nm_lines);

}  // namespace harness
