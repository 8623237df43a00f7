// The four-line run-time error report of the Win32-style layer's programs (zembra): the error and
// its place, the place again, the main body's caller, an empty line; each line ended by CR LF.
#pragma once

#include <regex>
#include <string>

namespace win32_report {

inline const std::regex report_form(
    "Runtime error ([0-9]+) at \\$([0-9A-F]{8})\r\n  \\$\\2\r\n  \\$([0-9A-F]{8})\r\n\r\n");

// The error number of a report, or -1 when the bytes are not exactly one report.
inline int reported_error(const std::string& out) {
    std::smatch match;
    if (!std::regex_match(out, match, report_form)) return -1;
    return std::stoi(match[1]);
}

// The report in the middle of out, between the given bytes before and after it; -1 when out
// does not have that form.
inline int report_between(const std::string& out, const std::string& before,
                          const std::string& after) {
    if (out.size() < before.size() + after.size() || out.compare(0, before.size(), before) != 0 ||
        out.compare(out.size() - after.size(), after.size(), after) != 0)
        return -1;
    return reported_error(out.substr(before.size(), out.size() - before.size() - after.size()));
}

}  // namespace win32_report
