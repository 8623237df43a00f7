#include "tests/harness/run_program.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "tests/harness/held_output.h"

extern char** environ;

namespace harness {
namespace {

using clock_type = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + strerror(errno));
}

std::string temp_dir() {
    char pattern[] = "/tmp/daystep-run-XXXXXX";
    if (mkdtemp(pattern) == nullptr) fail("mkdtemp");
    return pattern;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// False when the program has gone or closed its input.
bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A pseudo-terminal pair in canonical mode; the slave's output processing can be turned off.
terminal_pair open_terminal(bool raw_output) {
    terminal_pair pair;
    pair.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (pair.master < 0 || grantpt(pair.master) != 0 || unlockpt(pair.master) != 0) fail("openpt");
    pair.slave = open(ptsname(pair.master), O_RDWR | O_NOCTTY);
    if (pair.slave < 0) fail("open slave");
    // Typed input is not echoed, so that what the master reads is what the program wrote.
    struct termios settings;
    tcgetattr(pair.slave, &settings);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    if (raw_output) settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(pair.slave, TCSANOW, &settings);
    return pair;
}

}  // namespace

terminal_pair open_typed_terminal(const std::string& typed) {
    terminal_pair pair = open_terminal(false);
    if (!write_all(pair.master, typed)) fail("typing into the terminal");
    return pair;
}

std::string take_typed_rest(terminal_pair& terminal) {
    char rest[256];
    fcntl(terminal.slave, F_SETFL, fcntl(terminal.slave, F_GETFL) | O_NONBLOCK);
    ssize_t got = read(terminal.slave, rest, sizeof rest);
    close(terminal.slave);
    close(terminal.master);
    terminal = {};
    return got > 0 ? std::string(rest, static_cast<size_t>(got)) : "";
}

namespace {

bool handler_installed(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = strtoull(line.c_str() + 7, nullptr, 16);
            return (mask >> (signal - 1)) & 1;
        }
    }
    return false;
}

// The emulator that runs a program built for another processor than this one's, or "" for one
// that runs here (or is no ELF file: a script).
std::string emulator_for(const std::string& program) {
    const processor* built_for = processor_of(program);
    return built_for == nullptr || built_for == &this_processor() ? "" : built_for->emulator;
}

// The processor of the first ELF file in the folder, or nullptr where it holds none.
const processor* processor_in(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (const processor* found = processor_of(entry.path())) return found;
    return nullptr;
}

// The peak resident memory of the image that the child runs (VmHWM), or 0 while it still runs a
// copy of this process (before its exec) or has gone. The child's rusage would not do: its peak
// counts the copy of this process that the fork made, far larger than any program under test.
long program_peak_kb(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    char own[4096], its[4096];
    ssize_t own_length = readlink("/proc/self/exe", own, sizeof own);
    ssize_t its_length = readlink((proc + "/exe").c_str(), its, sizeof its);
    if (its_length <= 0 || std::string(own, own_length) == std::string(its, its_length)) return 0;
    std::ifstream status(proc + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

void drain(int fd, std::string& into) {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;  // end, EAGAIN, or EIO from a terminal master whose slave is closed
    }
}

// Writes the message and the error number to standard error with nothing but write, which is
// safe in the child of a threaded process.
void say_exec_failed(const std::string& message, int error) {
    char digits[12];
    int at = sizeof digits;
    digits[--at] = '\n';
    do digits[--at] = static_cast<char>('0' + error % 10);
    while ((error /= 10) > 0);
    [[maybe_unused]] ssize_t ignored = write(2, message.data(), message.size());
    ignored = write(2, digits + at, sizeof digits - at);
}

}  // namespace

run_result run(const std::string& program, const run_options& options) {
    // A program that ends without reading its input must not take the test down with it.
    signal(SIGPIPE, SIG_IGN);
    const std::string dir = temp_dir();
    run_result result;

    // Standard input.
    int child_in = -1;
    int feed = -1;  // where the parent writes the input
    bool keep_open = options.input == input_kind::open_pipe;
    terminal_pair terminal;
    bool input_terminal = options.input == input_kind::terminal;
    bool output_terminal = options.output == output_kind::terminal;
    if (input_terminal || output_terminal) terminal = open_terminal(output_terminal);

    switch (options.input) {
        case input_kind::bytes:
        case input_kind::open_pipe: {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe");
            child_in = fds[0];
            feed = fds[1];
            break;
        }
        case input_kind::file:
            write_file(dir + "/stdin", options.stdin_bytes);
            child_in = open((dir + "/stdin").c_str(), O_RDONLY | O_CLOEXEC);
            break;
        case input_kind::terminal:
            child_in = terminal.slave;
            feed = terminal.master;
            break;
        case input_kind::directory:
            child_in = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            break;
        case input_kind::null_device:
            child_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
            break;
        case input_kind::closed:
            break;
    }

    // Standard output and standard error.
    int child_out = -1;
    int out_read = -1;
    const std::string out_file = dir + "/stdout";
    switch (options.output) {
        case output_kind::pipe:
        case output_kind::broken_pipe: {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe");
            child_out = fds[1];
            out_read = fds[0];
            if (options.output == output_kind::broken_pipe) {
                close(out_read);
                out_read = -1;
            }
            break;
        }
        case output_kind::file:
        case output_kind::file_past_size_limit:
            child_out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            break;
        case output_kind::terminal:
            child_out = terminal.slave;
            out_read = terminal.master;
            break;
        case output_kind::full_device:
            child_out = open("/dev/full", O_WRONLY | O_CLOEXEC);
            break;
        case output_kind::null_device:
            child_out = open("/dev/null", O_WRONLY | O_CLOEXEC);
            break;
        case output_kind::closed:
            break;
    }
    size_t held_bytes = 0;
    if (options.output_room >= 0) {
        if (options.output != output_kind::pipe || options.output_room != 0)
            throw std::runtime_error("output_room: a pipe with no room");
        held_bytes = fill_pipe(child_out);
    }
    int err_fds[2];
    if (pipe2(err_fds, O_CLOEXEC) != 0) fail("pipe");

    // Everything the child needs, made before the fork.
    std::vector<std::string> words = options.launcher;
    const std::string program_emulator =
        options.launcher_runs_program ? emulator_for(program) : "";
    if (!program_emulator.empty()) {
        words.push_back(program_emulator);
        words.insert(words.end(), options.emulator_options.begin(), options.emulator_options.end());
    }
    words.push_back(program);
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The run's own entries, and the caller's of the names that the run does not set: each name
    // once, since a program given two entries of one name takes either (Wine the first WINEPREFIX).
    std::vector<std::string> environment = options.environment;
    auto named_by_run = [&](const char* entry) {
        const size_t length = strcspn(entry, "=");
        for (const auto& own : options.environment)
            if (own.compare(0, own.find('='), entry, length) == 0) return true;
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!named_by_run(*entry)) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // What the child says on its standard error when the exec fails (a program missing, or being
    // linked anew), so that the failed run shows why: only write is safe after the fork.
    const std::string exec_failure = "harness: cannot run " + words[0] + ": errno ";

    pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        // Its own session, so that a terminal given to it is its controlling terminal.
        setsid();
        if (input_terminal || output_terminal) ioctl(terminal.slave, TIOCSCTTY, 0);
        int targets[3] = {child_in, child_out, err_fds[1]};
        // Move the descriptors out of the way first, so one dup2 never overwrites another.
        for (int& fd : targets)
            if (fd >= 0) fd = fcntl(fd, F_DUPFD, 10);
        for (int target = 0; target < 3; ++target) {
            if (targets[target] >= 0) {
                dup2(targets[target], target);
            } else {
                close(target);
            }
        }
        if (options.nonblocking) {
            for (int fd = 0; fd < 2; ++fd) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        if (options.output == output_kind::file_past_size_limit) {
            struct rlimit none = {0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        }
        sigset_t all;
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
        if (options.on_exec_stopped) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execvpe(argv[0], argv.data(), envp.data());
        say_exec_failed(exec_failure, errno);
        _exit(127);
    }

    // The parent keeps only its own ends.
    if (child_in >= 0 && child_in != terminal.slave) close(child_in);
    if (child_out >= 0 && child_out != terminal.slave) close(child_out);
    if (terminal.slave >= 0) close(terminal.slave);
    close(err_fds[1]);
    int err_read = err_fds[0];

    std::atomic<bool> finished{false};
    const bool closes_after_input = options.input == input_kind::bytes;
    std::thread feeder;
    if (feed >= 0) {
        feeder = std::thread([&, feed] {
            write_all(feed, options.stdin_bytes);
            for (const auto& piece : options.chunks) {
                std::this_thread::sleep_for(std::chrono::milliseconds(piece.pause_ms));
                if (finished) break;
                for (long i = 0; i < piece.repeat && write_all(feed, piece.bytes); ++i) {}
            }
            if (closes_after_input) close(feed);
        });
    }

    const auto deadline = clock_type::now() + std::chrono::milliseconds(options.timeout_ms);
    int status = 0;
    bool reaped = false;
    if (options.on_exec_stopped) {
        // The exec stops the traced child with SIGTRAP. A child that was not stopped there has
        // ended: its exec failed (it said why), or tracing is refused here and it ran untraced.
        if (waitpid(pid, &status, 0) != pid) fail("waitpid");
        if (!WIFSTOPPED(status))
            throw std::runtime_error("the program was not stopped at its start: tracing refused?");
        options.on_exec_stopped(pid);
        status = 0;
    }
    if (options.on_started) {
        while (!handler_installed(pid, options.hook_signal) && clock_type::now() < deadline) {
            // Ended already (it is left to be reaped below); waitpid would refuse WNOWAIT.
            siginfo_t ended{};
            if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                ended.si_pid == pid)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        options.on_started(pid);
    }

    // Collect output until the program has closed its ends (it has ended), then reap it. Waiting
    // on the descriptors rather than polling for the exit costs no time per run.
    int open_fds[2] = {out_read, err_read};
    for (;;) {
        struct pollfd fds[2];
        nfds_t count = 0;
        for (int fd : open_fds)
            if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
        if (count == 0) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
        if (left.count() <= 0) break;
        poll(fds, count, static_cast<int>(std::min<long long>(left.count(), 100)));
        for (nfds_t i = 0; i < count; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (fds[i].fd == err_read ? result.err : result.out).append(buffer, n);
            } else if (n == 0 || errno != EINTR) {
                // The end of a pipe, or EIO from a terminal master whose slave is closed.
                for (int& fd : open_fds)
                    if (fd == fds[i].fd) fd = -1;
            }
        }
        if (long peak = program_peak_kb(pid); peak > 0) result.max_rss_kb = peak;
        // A program that keeps running after closing its output (or whose output is a file and
        // whose error pipe another process holds) is still reaped when it ends.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            break;
        }
    }
    while (!reaped) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (clock_type::now() > deadline) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    finished = true;
    if (out_read >= 0) {
        fcntl(out_read, F_SETFL, fcntl(out_read, F_GETFL) | O_NONBLOCK);
        drain(out_read, result.out);
    }
    fcntl(err_read, F_SETFL, fcntl(err_read, F_GETFL) | O_NONBLOCK);
    drain(err_read, result.err);
    if (feeder.joinable()) feeder.join();
    if (feed >= 0 && !closes_after_input) close(feed);
    if (out_read >= 0 && out_read != feed) close(out_read);
    close(err_read);

    if (options.output == output_kind::file || options.output == output_kind::file_past_size_limit)
        result.out = read_file(out_file);
    if (held_bytes > 0) {
        if (result.out.find_first_not_of('.') < held_bytes)
            throw std::runtime_error("held output: the bytes put in did not come back first");
        result.out.erase(0, held_bytes);
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);

    unlink((dir + "/stdin").c_str());
    unlink(out_file.c_str());
    rmdir(dir.c_str());
    return result;
}

namespace {

// Whether the program has ended (and is not reaped yet), or is gone.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    if (!std::getline(stat, fields)) return true;
    size_t name_end = fields.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= fields.size() ||
           fields[name_end + 2] == 'Z' || fields[name_end + 2] == 'X';
}

// Whether a signal waits to be delivered to the program: it is then about to leave its call.
bool signal_pending(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            if (strtoull(line.c_str() + 7, nullptr, 16) != 0) return true;
        }
    }
    return false;
}

}  // namespace

bool wait_in_call(pid_t pid, long call, int timeout_ms) {
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
    while (clock_type::now() < deadline) {
        // The call's number and arguments while the program sleeps in it, "running" otherwise.
        if (ended(pid)) return false;
        std::ifstream file(path);
        long number = -1;
        if (!signal_pending(pid) && file >> number && number == call && !signal_pending(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

long poll_call() { return SYS_ppoll; }

std::function<void(pid_t)> signal_in_call(long call, int times, int signal) {
    return [=](pid_t pid) {
        for (int sent = 0; sent < times; ++sent) {
            if (!wait_in_call(pid, call)) {
                ADD_FAILURE() << "the program did not wait in system call " << call;
                return;
            }
            kill(pid, signal);
        }
    };
}

const std::string& programs_folder() {
    static const std::string folder = [] {
        const char* named = getenv("DAYSTEP_PROGRAMS_DIR");
        return std::string(named != nullptr && *named != '\0' ? named : DAYSTEP_PROGRAMS_DIR);
    }();
    return folder;
}

std::string program_path(const std::string& name) { return programs_folder() + "/" + name; }

// Another processor's fixtures are those its own build made beside its programs: this build
// cannot make them.
std::string fixture_path(const std::string& name) {
    namespace fs = std::filesystem;
    static const std::string folder =
        emulated() ? fs::path(programs_folder()).parent_path() / DAYSTEP_FIXTURES_FOLDER
                   : fs::path(DAYSTEP_FIXTURES_DIR);
    return folder + "/" + name;
}

std::string test_build_path(const std::string& name) {
    return std::string(DAYSTEP_BUILD_BIN_DIR) + "/" + name;
}

const processor& processor_under_test() {
    static const processor* under_test = processor_in(programs_folder());
    return under_test != nullptr ? *under_test : this_processor();
}

std::string emulator() {
    return &processor_under_test() == &this_processor() ? "" : processor_under_test().emulator;
}

bool emulated() { return !emulator().empty(); }

bool have_tool(const std::string& name) {
    std::string command = "command -v '" + name + "' >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

std::string escaped(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c == '\r') text += "\\r";
        else if (c == '\n') text += "\\n";
        else if (c == '\t') text += "\\t";
        else if (c == '\\') text += "\\\\";
        else if (c < 32 || c >= 127) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

std::string unescaped(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        char next = text[++i];
        if (next == 'r') bytes += '\r';
        else if (next == 'n') bytes += '\n';
        else if (next == 't') bytes += '\t';
        else if (next == 'x' && i + 2 < text.size()) {
            bytes += static_cast<char>(strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            bytes += next;
        }
    }
    return bytes;
}

}  // namespace harness
