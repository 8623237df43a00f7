// The one-line run-time error report of the DOS-style programs, and where in a program its place
// may point.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <regex>
#include <string>

namespace dos_report {

struct report {
    int error = -1;      // -1 when the bytes do not end with exactly one report line
    std::string before;  // what the program wrote before the report
    std::string place;   // "SSSS:OOOO"
    unsigned long offset = 0;  // the place as one offset from the image start
};

// The report at the very end of a program's output: "Runtime error NNN at SSSS:OOOO." and CR LF.
inline report find(const std::string& out) {
    report found;
    std::smatch match;
    static const std::regex at_end("Runtime error ([0-9]{3}) at ([0-9A-F]{4}):([0-9A-F]{4})\\.\r\n$");
    if (!std::regex_search(out, match, at_end) || match.position(0) + match.length(0) != out.size())
        return found;
    found.error = std::stoi(match[1]);
    found.before = out.substr(0, match.position(0));
    found.place = match[2].str() + ":" + match[3].str();
    found.offset = std::stoul(match[2], nullptr, 16) << 16 | std::stoul(match[3], nullptr, 16);
    return found;
}

// The error number of a report that is the whole of out, or -1 when out is not exactly one
// report (the same test as the Win32-style layer's win32_report::reported_error).
inline int reported_error(const std::string& out) {
    const report found = find(out);
    return found.before.empty() ? found.error : -1;
}

// Offsets from the image start of the first and the last byte after a function, read from the
// program's symbols with nm; {0, 0} where nm or the symbol is missing.
struct code_range {
    unsigned long first = 0;
    unsigned long end = 0;
};

inline code_range function_range(const std::string& program, const std::string& symbol) {
    code_range range;
    std::string command = "nm -C -S '" + program + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return range;
    unsigned long image = 0, address = 0, size = 0;
    char line[1024];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        if (text.find(" __executable_start") != std::string::npos)
            image = strtoul(text.c_str(), nullptr, 16);
        if (text.find(" " + symbol + "\n") != std::string::npos) {
            address = strtoul(text.c_str(), nullptr, 16);
            size = strtoul(text.c_str() + text.find(' ') + 1, nullptr, 16);
        }
    }
    pclose(pipe);
    if (address != 0 && size != 0) range = {address - image, address - image + size};
    return range;
}

// Whether a report's place lies in the main body: after its first byte, and at most at the byte
// after its last, which is the return address of a final call that does not return.
inline bool in_main_body(const std::string& program, const report& found) {
    code_range body = function_range(program, "dos::main_body()");
    return body.end != 0 && found.offset > body.first && found.offset <= body.end;
}

}  // namespace dos_report
