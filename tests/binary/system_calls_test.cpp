// The exact list of system calls of each release program's runs, pinned on the programs with no C
// library (a C library makes calls of its own at start). Each call has its reason: one handler
// per signal disposition the layer sets, one device test per output stream, a terminal test only
// when a fill ends in LF, and exactly the reads and writes that the buffering rules prescribe for
// the run; the process ends with exit_group. The device test is statx of the descriptor itself
// (the call that nolibc's stat makes), the open of the terminal openat.
//
// Label not-emulated: under an emulator the system calls that reach the system are the
// emulator's (its own start-up, memory maps and signal set-up beside the program's), and its log
// of the program's calls shows them in its own terms; the emulated builds' tests leave these
// lists out and keep the write patterns of the end-to-end tests, traced from that log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/built_programs.h"
#include "tests/harness/call_key.h"
#include "tests/harness/syscalls.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using calls = std::vector<std::string>;

calls operator+(calls first, const calls& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

calls times(int count, const std::string& call) { return calls(static_cast<size_t>(count), call); }

// The Win32-style layer: the fault stack for a stack overflow's report, the control-C event,
// SIGPIPE and SIGXFSZ ignored, the faults; then the device tests of standard output and standard
// error.
const calls win32_start = {"sigaltstack",
                           "rt_sigaction(SIGINT)",
                           "rt_sigaction(SIGPIPE)",
                           "rt_sigaction(SIGXFSZ)",
                           "rt_sigaction(SIGFPE)",
                           "rt_sigaction(SIGSEGV)",
                           "rt_sigaction(SIGBUS)",
                           "rt_sigaction(SIGILL)",
                           "statx(1)",
                           "statx(2)"};

// The DOS-style layer: the keyboard interrupt, SIGPIPE and SIGXFSZ ignored, the division fault;
// then the device test of standard output. No fault stack.
const calls dos_start = {"rt_sigaction(SIGINT)", "rt_sigaction(SIGPIPE)", "rt_sigaction(SIGXFSZ)",
                         "rt_sigaction(SIGFPE)", "statx(1)"};

// The screen layer of ntable: the controlling terminal, on the descriptor that {tty} stands for
// (the lowest free one: a launcher may hold some); its test, which reads the settings to put back;
// Ctrl-Break's quit key (its SIGINT is the plumbing's, handed over with no call) and the window
// size change; the fault stack and the handlers that put the terminal's settings back; the
// program's mode set; the window size.
const calls screen_start = calls{"openat(AT_FDCWD, /dev/tty, O_RDWR|O_NOCTTY)",
                                 "ioctl({tty}, TCGETS)",
                                 "rt_sigaction(SIGQUIT)",
                                 "rt_sigaction(SIGWINCH)",
                                 "sigaltstack",
                                 "rt_sigaction(SIGTERM)",
                                 "rt_sigaction(SIGHUP)",
                                 "rt_sigaction(SIGSEGV)",
                                 "rt_sigaction(SIGBUS)",
                                 "rt_sigaction(SIGILL)",
                                 "rt_sigaction(SIGABRT)",
                                 "ioctl({tty}, TCSETS)",
                                 "ioctl({tty}, TIOCGWINSZ)"};

// One key typed ahead: read at once, with no wait (the wait, with Ctrl-Break's signals blocked
// until it lets them in, is only for a key not yet typed).
const calls key_wait = {"read({tty})=1"};

const calls normal_exit = {"exit_group(0)"};

struct pinned_run {
    const char* name;
    const char* program;
    std::string input;
    input_kind input_from;
    output_kind output;
    calls expected;
};

const pinned_run pinned_runs[] = {
    {"zembra, pipe to pipe", "zembra", "27\n", input_kind::bytes, output_kind::pipe,
     win32_start + calls{"read(0)=3", "write(1)=5"} + normal_exit},
    {"zembra, file to file", "zembra", "27\n", input_kind::file, output_kind::file,
     win32_start + calls{"read(0)=3", "write(1)=5"} + normal_exit},
    {"zembra, a report to a file in one write", "zembra", "abc", input_kind::file,
     output_kind::file,
     win32_start + calls{"read(0)=3", "read(0)=0", "write(1)=60", "exit_group(106)"}},
    {"days32, pipe to pipe, a fill ending in LF", "days32", "27\n", input_kind::bytes,
     output_kind::pipe,
     dos_start + calls{"read(0)=3", "ioctl(0, TCGETS)", "write(1)=3"} + normal_exit},
    {"days32, file to file, no LF: no terminal test", "days32", "27", input_kind::file,
     output_kind::file, dos_start + calls{"read(0)=2", "read(0)=0", "write(1)=3"} + normal_exit},
    {"days16, the line skipped to the end of the input", "days16", "447\n", input_kind::bytes,
     output_kind::pipe,
     dos_start + calls{"read(0)=4", "ioctl(0, TCGETS)", "read(0)=0", "write(1)=7"} + normal_exit},
    {"fill300, to a file: six full buffers, the rest at the exit", "fill300", "301",
     input_kind::file, output_kind::file,
     dos_start + calls{"read(0)=3", "read(0)=0"} + times(6, "write(1)=128") + calls{"write(1)=24"} +
         normal_exit},
    {"fill300, to a character device: each item at its statement's end", "fill300", "300",
     input_kind::file, output_kind::null_device,
     dos_start + calls{"read(0)=3", "read(0)=0"} + times(300, "write(1)=2") + normal_exit},
    {"realstep, nothing read or written", "realstep", "27\n", input_kind::bytes, output_kind::pipe,
     dos_start + normal_exit},
    {"ntable, on its terminal", "ntable", "7\r", input_kind::terminal, output_kind::pipe,
     dos_start + screen_start + calls{"write({tty})=20", "write({tty})=2"} +
         key_wait + calls{"write({tty})=1"} + key_wait +
         calls{"write({tty})=2", "write({tty})=4", "ioctl({tty}, TCSETS)"} + normal_exit},
};

// The calls one by one, {tty} given the descriptor that the open of /dev/tty returned.
std::string listed(const calls& list, const std::string& terminal_fd) {
    std::string text;
    for (std::string call : list) {
        size_t at = call.find("{tty}");
        if (at != std::string::npos) call.replace(at, 5, terminal_fd);
        text += "  " + call + "\n";
    }
    return text;
}

std::string terminal_descriptor(const harness::trace& traced) {
    for (const harness::traced_call& call : traced.calls)
        if (call.line.rfind("openat(", 0) == 0 &&
            harness::call_key(call.line).find("/dev/tty") != std::string::npos)
            return call.line.substr(call.line.rfind("= ") + 2);
    return "none";
}

TEST(system_calls, each_run_makes_exactly_the_calls_it_needs) {
    REQUIRE_TOOL("strace");
    REQUIRE_PROGRAMS_WITH_NO_C_LIBRARY();
    for (const pinned_run& row : pinned_runs) {
        SCOPED_TRACE(row.name);
        harness::run_options options;
        options.input = row.input_from;
        options.stdin_bytes = row.input;
        options.output = row.output;
        harness::trace traced = harness::trace_run(harness::program_path(row.program), options);
        REQUIRE_TRACED(traced);
        calls made;
        for (const harness::traced_call& call : traced.calls)
            made.push_back(harness::call_key(call.line));
        const std::string terminal_fd = terminal_descriptor(traced);
        EXPECT_EQ(listed(made, terminal_fd), listed(row.expected, terminal_fd));
    }
}

}  // namespace
