// pipe_runner: runs a Windows program with its standard input and output on Windows pipes, for
// the Wine tests. Their own pipes are the host's, which Wine hands over as they are: at the end of
// the input a read of one takes 0 bytes, and a write to one without reader fails as the host's
// EPIPE. A Windows pipe (CreatePipe) says both its own way: the read after the last byte fails
// with ERROR_BROKEN_PIPE (109), a write once the reader has closed with ERROR_NO_DATA (232).
//
// Usage: pipe_runner OUTPUT INPUT PROGRAM [ARGUMENT...]
//   OUTPUT   pipe      the program's output is copied to the runner's standard output
//            closed    the pipe's reading end is closed before the program starts
//            messages  a message-mode pipe, in which each write of the program stays one message:
//                      the runner writes the size of each, one line apiece, instead of the bytes
//   INPUT    the bytes that the input pipe holds when the program starts (a few: the runner
//            writes them first), its writing end closed by then; an empty INPUT is the empty
//            pipe of "type nul | PROGRAM"
// The program's standard error is the runner's. The runner ends with the program's exit code; a
// failure of its own is one line on standard error and status 1.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "tests/harness/windows_tools/runner_support.h"

namespace {

using runner::command_line;
using runner::fail;
using runner::inherited;
using runner::standard_handles;
using runner::write_all;

// A pipe whose end for the program is inherited and whose end for the runner is not.
void make_pipe(HANDLE* reader, HANDLE* writer, HANDLE* runner_end) {
    if (!CreatePipe(reader, writer, &inherited, 0)) fail("CreatePipe");
    if (!SetHandleInformation(*runner_end, HANDLE_FLAG_INHERIT, 0)) fail("SetHandleInformation");
}

// A message-mode pipe: the runner reads from its server end, the program writes to its client.
void make_message_pipe(HANDLE* reader, HANDLE* writer) {
    char name[64];
    snprintf(name, sizeof name, "\\\\.\\pipe\\daystep-pipe-runner-%lu", GetCurrentProcessId());
    *reader = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND,
                               PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0, 65536,
                               0, nullptr);
    if (*reader == INVALID_HANDLE_VALUE) fail("CreateNamedPipe");
    *writer = CreateFileA(name, GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
    if (*writer == INVALID_HANDLE_VALUE) fail("CreateFile of the pipe's client end");
}

// Copies what the program writes, or the size of each message, until its end of the pipe closes.
void hand_on_output(HANDLE from, bool messages) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    static char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer, sizeof buffer, &got, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE) return;
            fail("ReadFile");
        }
        if (!messages) {
            write_all(out, buffer, got);
        } else if (got > 0) {
            char line[16];
            write_all(out, line, static_cast<DWORD>(snprintf(line, sizeof line, "%lu\n", got)));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: pipe_runner pipe|closed|messages INPUT PROGRAM [ARGUMENT...]\n");
        return 1;
    }
    const std::string output = argv[1];
    const bool messages = output == "messages";
    if (output != "pipe" && output != "closed" && !messages) {
        fprintf(stderr, "pipe_runner: no output kind \"%s\"\n", argv[1]);
        return 1;
    }

    HANDLE input_reader, input_writer;
    make_pipe(&input_reader, &input_writer, &input_writer);
    write_all(input_writer, argv[2], static_cast<DWORD>(strlen(argv[2])));
    CloseHandle(input_writer);

    HANDLE output_reader, output_writer;
    if (messages) {
        make_message_pipe(&output_reader, &output_writer);
    } else {
        make_pipe(&output_reader, &output_writer, &output_reader);
    }
    if (output == "closed") CloseHandle(output_reader);

    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE inherited_error = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), error, GetCurrentProcess(), &inherited_error, 0,
                         TRUE, DUPLICATE_SAME_ACCESS))
        fail("DuplicateHandle of standard error");

    STARTUPINFOA start = standard_handles(input_reader, output_writer, inherited_error);
    PROCESS_INFORMATION process = {};
    std::string line = command_line(argc - 3, argv + 3);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                        &process))
        fail("CreateProcess");
    // Only the program holds its ends now, so its exit closes them.
    CloseHandle(input_reader);
    CloseHandle(output_writer);
    CloseHandle(inherited_error);

    if (output != "closed") hand_on_output(output_reader, messages);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (!GetExitCodeProcess(process.hProcess, &status)) fail("GetExitCodeProcess");
    return static_cast<int>(status);
}
