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

}  // namespace win32_report
