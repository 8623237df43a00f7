// What the runners among the Windows test tools share: their own failures, inherited handles, a
// whole write, and the command line of the program they start.
#pragma once

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace runner {

// One line on standard error, named by the tool's file name, and status 1.
[[noreturn]] inline void fail(const char* what) {
    const DWORD error = GetLastError();
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* name = strrchr(path, '\\');
    fprintf(stderr, "%s: %s failed with error %lu\n", name != nullptr ? name + 1 : path, what, error);
    ExitProcess(1);
}

inline SECURITY_ATTRIBUTES inherited = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

inline void write_all(HANDLE to, const char* bytes, size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(to, bytes, static_cast<DWORD>(size), &written, nullptr)) fail("WriteFile");
        bytes += written;
        size -= written;
    }
}

// The start-up record of a program given these three handles as its standard handles.
inline STARTUPINFOA standard_handles(HANDLE input, HANDLE output, HANDLE error) {
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input;
    start.hStdOutput = output;
    start.hStdError = error;
    return start;
}

// Each argument in quotes: no argument of the tests holds a quote.
inline std::string command_line(int count, char** words) {
    std::string line;
    for (int i = 0; i < count; ++i) line += std::string(i == 0 ? "\"" : " \"") + words[i] + "\"";
    return line;
}

}  // namespace runner
