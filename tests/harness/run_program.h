// The one way the tests run a built program: its standard input and output on real pipes, files,
// pseudo-terminals or devices, an optional launcher (strace, valgrind, an emulator), a hook for
// signals once the program's handlers are in place, and everything it left behind.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/harness/processors.h"
#include "tests/harness/requirement.h"

namespace harness {

enum class input_kind {
    bytes,      // a pipe that delivers the input (then the chunks) and is closed
    open_pipe,  // a pipe that delivers the input and the chunks, then stays open until the end
    file,       // a regular file holding the input
    terminal,   // a pseudo-terminal in canonical mode; the input is typed into it
    directory,  // a directory: every read fails
    closed,     // descriptor 0 closed
    null_device,
};

enum class output_kind {
    pipe,
    file,
    // A file that may not grow: the program runs with a file-size limit of 0, so each write to it
    // fails with EFBIG (and raises SIGXFSZ, which ends a program that does not ignore it).
    file_past_size_limit,
    terminal,  // a pseudo-terminal with output processing off, so bytes arrive as written
    full_device,
    closed,
    broken_pipe,  // a pipe whose reader has gone before the program starts
    null_device,
};

struct chunk {
    std::string bytes;
    int pause_ms;  // waited before these bytes are delivered
    long repeat = 1;  // the bytes delivered this many times over, for input larger than memory
};

struct run_options {
    input_kind input = input_kind::bytes;
    std::string stdin_bytes;
    std::vector<chunk> chunks;  // more input after the first bytes (pipes and terminals)
    output_kind output = output_kind::pipe;
    std::vector<std::string> launcher;  // words put before the program, e.g. strace and its options
    // Whether the launcher runs the program (strace, valgrind, a shell's exec) rather than reads
    // it as a file (nm, readelf): only a program that is run goes through the emulator.
    bool launcher_runs_program = true;
    // Under an emulator (a build for another processor), words put between the emulator and the
    // program, e.g. its own system-call log.
    std::vector<std::string> emulator_options;
    std::vector<std::string> environment;  // extra NAME=value entries
    // Called once the program runs with a handler installed for hook_signal (looked up in
    // SigCgt of /proc/PID/status); the pid is the program's. Not with a launcher. An emulator
    // catches every signal from its first instant, before the program's own handler is in place,
    // so under one the hook is called at once: a hook that signals the program waits for the
    // call it must meet (signal_in_call).
    std::function<void(pid_t)> on_started;
    int hook_signal = 2;  // SIGINT
    // Called while the program is stopped at its start, traced by the thread that runs it (it
    // asked for that before its exec), before any instruction of its own has run; the hook ends
    // the tracing (PTRACE_DETACH) before it returns. Not with a launcher or an emulator.
    std::function<void(pid_t)> on_exec_stopped;
    bool nonblocking = false;  // leave standard input and output O_NONBLOCK
    // A pipe whose reader has stopped: it is filled before the program starts, so that it takes
    // nothing more (0 is the only room), and nothing is read from it until on_started returns.
    // What was put in is left out of out. -1: read as it comes.
    int output_room = -1;
    int timeout_ms = 20000;
};

struct run_result {
    std::string out;  // what reached standard output (a file, a pipe or the terminal)
    std::string err;  // what reached standard error
    int status = -1;  // the exit status, or -1 when a signal ended the program
    int signal = 0;   // the signal that ended it
    bool timed_out = false;
    // The program's peak resident memory in KiB (the launcher's, with one) as last seen while it
    // ran. It is looked at whenever the harness wakes (at least every 100 ms), so it covers a run
    // up to a wait near its end, and is 0 for a run that ends before it is first looked at.
    long max_rss_kb = 0;
};

run_result run(const std::string& program, const run_options& options = {});

// A pseudo-terminal pair: its master, and its slave in canonical mode, typed input not echoed.
struct terminal_pair {
    int master = -1;
    int slave = -1;
};

// A terminal with the bytes typed into it, for a test that reads its slave in process.
terminal_pair open_typed_terminal(const std::string& typed);

// What is still typed and unread in the terminal, taken without waiting (one line, as a read of a
// canonical terminal gives); closes both sides.
std::string take_typed_rest(terminal_pair& terminal);

// Waits until the program waits in the system call numbered call (SYS_read, SYS_write): asleep
// in it, as /proc/PID/syscall shows, with no signal pending that would take it out. So after a
// signal it is the next such wait. False when the timeout passes first or the program has gone.
bool wait_in_call(pid_t pid, long call, int timeout_ms = 10000);

// The system call in which a program's poll waits, as /proc/PID/syscall names it: ppoll, which
// the programs make on every processor (64-bit ARM and RISC-V have no poll call), as an
// emulator's own wait for the program is.
long poll_call();

// An on_started hook: sends the signal each time the program waits in call, times over; fails
// the test, and sends no more, when the program does not wait there.
std::function<void(pid_t)> signal_in_call(long call, int times = 1, int signal = SIGINT);

// The folder of the programs under test: the one that the environment variable
// DAYSTEP_PROGRAMS_DIR of the run names (another processor's build/linux-PROCESSOR/bin), else
// the release programs where the build names them, else this build's own.
const std::string& programs_folder();

// Path of a program under test.
std::string program_path(const std::string& name);

// Path of a test-only fixture program: this build's, or beside the programs under test where
// those run under an emulator.
std::string fixture_path(const std::string& name);

// Path of a program that this test build makes for this machine alone (a test of the programs'
// system-independent parts), whatever programs are under test.
std::string test_build_path(const std::string& name);

// The processor that the programs under test are built for, read from their ELF headers. The
// harness runs each program of another processor than this one under that processor's emulator.
const processor& processor_under_test();

// The emulator that runs the programs under test and the fixtures ("qemu-s390x" for the s390x
// programs), or "" where they run natively.
std::string emulator();
bool emulated();

// Bytes shown with C escapes, for readable failure messages.
std::string escaped(const std::string& bytes);

// Expands \r \n \t \\ and \xNN.
std::string unescaped(const std::string& text);

}  // namespace harness

