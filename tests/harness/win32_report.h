// The four-line run-time error report of the Win32-style layer's programs (zembra): the error and
// its place, the place again, the main body's caller, an empty line; each line ended by CR LF.
// Every test reads a report through find, which checks all four lines wherever the report stands.
#pragma once

#include <stdint.h>

#include <regex>
#include <string>

namespace win32_report {

struct report {
    int error = -1;      // -1 when the output holds no whole report, or more than one
    std::string before;  // what the program wrote before the report
    std::string after;   // and after it (on a terminal the report goes out before waiting output)
    uint32_t place = 0;  // the code offset of the first two lines
    uint32_t caller = 0;
};

// The one report in out, wherever it stands, each of its lines checked; no other report, whole
// or in part, may stand beside it.
inline report find(const std::string& out) {
    static const std::regex form(
        "Runtime error ([0-9]+) at \\$([0-9A-F]{8})\r\n  \\$\\2\r\n  \\$([0-9A-F]{8})\r\n\r\n");
    report found;
    std::smatch match;
    if (!std::regex_search(out, match, form)) return found;
    const std::string before = match.prefix().str();
    const std::string after = match.suffix().str();
    if (before.find("Runtime error") != std::string::npos ||
        after.find("Runtime error") != std::string::npos)
        return found;
    found.error = std::stoi(match[1]);
    found.before = before;
    found.after = after;
    found.place = static_cast<uint32_t>(std::stoul(match[2], nullptr, 16));
    found.caller = static_cast<uint32_t>(std::stoul(match[3], nullptr, 16));
    return found;
}

// The report that is the whole of out; error -1 when out is not exactly one report.
inline report whole_report(const std::string& out) {
    const report found = find(out);
    return found.before.empty() && found.after.empty() ? found : report{};
}

// The error number of a report that is the whole of out; -1 when out is not exactly one report.
inline int reported_error(const std::string& out) { return whole_report(out).error; }

// The report in the middle of out, between the given bytes before and after it; -1 when out
// does not have that form.
inline int report_between(const std::string& out, const std::string& before,
                          const std::string& after) {
    const report found = find(out);
    return found.before == before && found.after == after ? found.error : -1;
}

}  // namespace win32_report
