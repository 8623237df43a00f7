/*
 * Turns lines already captured from memcheck, readelf and nm into plain values; no tool is started
 * here. Each public function hands its own pattern to one shared line search, which keeps the
 * order of the lines, and only the heap count is processed further.
 */
#include "tests/harness/tool_reports.h"

#include <stdlib.h>

#include <regex>

namespace harness {
namespace {

// The first group of each line that the pattern finds something in.
std::vector<std::string> found(const std::vector<std::string>& lines, const std::regex& pattern) {
    std::vector<std::string> groups;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_search(line, match, pattern)) groups.push_back(match[1]);
    }
    return groups;
}

}  // namespace

long heap_allocations(const std::vector<std::string>& memcheck_log) {
    std::vector<std::string> counts =
        found(memcheck_log, std::regex("total heap usage: ([0-9,]+) allocs"));
    // The -1 keeps a log without a summary apart from a run that made 0 allocations.
    if (counts.empty()) return -1;
    std::string digits;
    // The last summary counts, and its grouping commas go: "1,234" becomes 1234.
    for (char c : counts.back())
        if (c != ',') digits += c;
    return strtol(digits.c_str(), nullptr, 10);
}

std::vector<std::string> needed_libraries(const std::vector<std::string>& readelf_lines) {
    return found(readelf_lines, std::regex("\\(NEEDED\\).*\\[(.*)\\]"));
}

std::vector<std::string> cxx_runtime_symbols(const std::vector<std::string>& nm_lines) {
    // The blank before and the $ after pin the match to the last field: "U _Znwm" gives "_Znwm".
    return found(nm_lines, std::regex(" ((__cxa_|__gxx_|_ZSt|_ZNSt|_Znw|_Zna|_Zdl|_Zda)[^ ]*)$"));
}

}  // namespace harness
