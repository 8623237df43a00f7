#include "bench/measure/spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace bench {
namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + strerror(errno));
}

int64_t now_ns() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

void make_pipe(int* read_end, int* write_end) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe");
    // Room for every output and tool message of a run, which is drained only after the run.
    fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    *read_end = fds[0];
    *write_end = fds[1];
}

std::string drain(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return bytes;  // empty, or EIO from a terminal whose program has gone
    }
}

// A terminal hands the program's output to its other side a moment after the write, so what the
// program wrote may still be on its way when the program has ended: read until nothing more
// arrives for a while.
std::string drain_terminal(int fd) {
    constexpr int quiet_ms = 2;
    std::string bytes = drain(fd);
    struct pollfd ready = {fd, POLLIN, 0};
    while (poll(&ready, 1, quiet_ms) > 0) {
        std::string more = drain(fd);
        if (more.empty()) break;  // the other side has gone
        bytes += more;
    }
    return bytes;
}

void write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("typing ahead");
        done += static_cast<size_t>(n);
    }
}

}  // namespace

row_streams::row_streams(const std::string& input, output_target output)
    : input_(input), terminal_(output == output_target::terminal) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    short flags = POSIX_SPAWN_SETSIGMASK;

    if (terminal_) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) fail("openpt");
        slave_path_ = ptsname(master_);
        slave_ = open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) fail("open terminal");
        fcntl(master_, F_SETFL, O_NONBLOCK);
        // A session of its own, in which opening the terminal makes it the controlling one.
        flags |= POSIX_SPAWN_SETSID;
        posix_spawn_file_actions_addopen(&actions_, 0, slave_path_.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions_, 0, 1);
        posix_spawn_file_actions_adddup2(&actions_, 0, 2);
    } else {
        char pattern[] = "/tmp/daystep-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) fail("mkdtemp");
        directory_ = pattern;
        const std::string path = directory_ + "/stdin";
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) fail("input file");
        write_all(fd, input);
        close(fd);
        input_fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (input_fd_ < 0) fail("input file");
        if (output == output_target::pipe) {
            make_pipe(&out_read_, &out_write_);
        } else {
            out_write_ = open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (out_write_ < 0) fail("/dev/null");
        }
        make_pipe(&err_read_, &err_write_);
        posix_spawn_file_actions_adddup2(&actions_, input_fd_, 0);
        posix_spawn_file_actions_adddup2(&actions_, out_write_, 1);
        posix_spawn_file_actions_adddup2(&actions_, err_write_, 2);
    }
    posix_spawnattr_setflags(&attributes_, flags);
}

row_streams::~row_streams() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
    for (int fd : {input_fd_, out_read_, out_write_, err_read_, err_write_, master_, slave_})
        if (fd >= 0) close(fd);
    if (!directory_.empty()) {
        unlink((directory_ + "/stdin").c_str());
        rmdir(directory_.c_str());
    }
}

// Every run starts from the same input: the file read from its start, or the terminal's input
// queue emptied and the keys typed again.
void row_streams::prepare_input() {
    if (terminal_) {
        tcflush(slave_, TCIFLUSH);
        write_all(master_, input_);
        // The terminal takes typed bytes in a moment after they are written: wait until the line
        // is there to be read, and set its echo aside, so that every run starts alike.
        constexpr int line_wait_ms = 1000;
        struct pollfd typed = {slave_, POLLIN, 0};
        poll(&typed, 1, line_wait_ms);
        drain_terminal(master_);
    } else {
        lseek(input_fd_, 0, SEEK_SET);
    }
}

run_outcome row_streams::run(const std::vector<std::string>& argv) {
    std::vector<char*> words;
    for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    char* no_environment[] = {nullptr};
    prepare_input();

    run_outcome outcome;
    pid_t pid;
    int status = 0;
    const int64_t start = now_ns();
    int error = posix_spawn(&pid, words[0], &actions_, &attributes_, words.data(), no_environment);
    if (error != 0) {
        errno = error;
        fail("spawn " + argv[0]);
    }
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) fail("wait");
    outcome.elapsed_ns = now_ns() - start;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    collect_output(outcome);
    return outcome;
}

void row_streams::collect_output(run_outcome& outcome) {
    if (terminal_) {
        outcome.out = drain_terminal(master_);
    } else {
        if (out_read_ >= 0) outcome.out = drain(out_read_);
        outcome.err = drain(err_read_);
    }
}

long row_streams::peak_memory_kb(const std::string& program) {
    prepare_input();
    pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        // The same streams as the spawned runs get.
        if (terminal_) {
            setsid();
            int fd = open(slave_path_.c_str(), O_RDWR);
            dup2(fd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
        } else {
            dup2(input_fd_, 0);
            dup2(out_write_, 1);
            dup2(err_write_, 2);
        }
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        char* words[] = {const_cast<char*>(program.c_str()), nullptr};
        char* no_environment[] = {nullptr};
        execve(words[0], words, no_environment);
        _exit(127);
    }

    long peak_kb = -1;
    int status = 0;
    waitpid(pid, &status, 0);  // stopped at the exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int pass_on = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            std::ifstream info("/proc/" + std::to_string(pid) + "/status");
            std::string line;
            while (std::getline(info, line))
                if (line.rfind("VmHWM:", 0) == 0) peak_kb = strtol(line.c_str() + 6, nullptr, 10);
        } else {
            pass_on = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(pass_on)));
    }
    run_outcome ignored;
    collect_output(ignored);
    return peak_kb;
}

}  // namespace bench
