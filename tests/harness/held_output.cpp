#include "tests/harness/held_output.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace harness {
namespace {

constexpr char filler = '.';

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + strerror(errno));
}

#if defined(__x86_64__)

// The program stopped at a system call's entry or exit: its number and first and third
// arguments, and the result (at the exit), in the registers of the x86-64 system call.
struct stopped_call {
    pid_t pid;
    user_regs_struct regs;
    long number() const { return static_cast<long>(regs.orig_rax); }
    unsigned long long first() const { return regs.rdi; }
    unsigned long long& count() { return regs.rdx; }
    unsigned long long& result() { return regs.rax; }
    void skip() { regs.orig_rax = static_cast<unsigned long long>(-1); }  // the call is not made
    void put() {
        if (ptrace(PTRACE_SETREGS, pid, nullptr, &regs) != 0) fail("ptrace SETREGS");
    }
};

stopped_call stopped(pid_t pid) {
    stopped_call call{pid, {}};
    if (ptrace(PTRACE_GETREGS, pid, nullptr, &call.regs) != 0) fail("ptrace GETREGS");
    return call;
}

// Lets the stopped program go on (delivering the signal `deliver`, or none) up to its next stop: a
// system call's entry or exit (true), or a signal about to be delivered (false, the signal in
// *signal). Fails when the program ends.
bool run_to_stop(pid_t pid, int deliver, int* signal) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver))) != 0)
        fail("ptrace SYSCALL");
    int status = 0;
    if (waitpid(pid, &status, __WALL) != pid) fail("waitpid");
    if (!WIFSTOPPED(status)) throw std::runtime_error("the program ended before its held writes");
    *signal = WSTOPSIG(status);
    return *signal == (SIGTRAP | 0x80);
}

// The tracer: the held writes, then the program let go.
void hold_writes(pid_t pid, int room, int signals) {
    if (ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
        fail("ptrace SETOPTIONS");
    bool in_call = false;
    bool held = false;
    unsigned long long asked = 0;
    int deliver = 0;
    for (int sent = 0; sent < signals;) {
        int signal = 0;
        if (!run_to_stop(pid, deliver, &signal)) {
            deliver = signal;  // SIGINT, and any other, goes on to the program
            continue;
        }
        deliver = 0;
        in_call = !in_call;
        stopped_call call = stopped(pid);
        if (in_call) {
            if (call.number() != SYS_write || call.first() != 1) continue;
            held = true;
            asked = call.count();
            if (sent == 0 && room > 0) {
                call.count() = std::min<unsigned long long>(asked, static_cast<unsigned>(room));
            } else {
                call.skip();
            }
            call.put();
            continue;
        }
        if (!held) continue;
        held = false;
        // The bytes the terminal took, or none: the wait ended by the signal, before any byte.
        if (sent != 0 || room == 0) call.result() = static_cast<unsigned long long>(-EINTR);
        call.count() = asked;
        call.put();
        if (kill(pid, SIGINT) != 0) fail("kill");
        ++sent;
    }
    // Stopped at the last held write's exit, SIGINT pending: it is delivered once the program
    // goes on.
    if (ptrace(PTRACE_DETACH, pid, nullptr, nullptr) != 0) fail("ptrace DETACH");
}

#endif

}  // namespace

size_t fill_pipe(int write_end) {
    int flags = fcntl(write_end, F_GETFL);
    fcntl(write_end, F_SETFL, flags | O_NONBLOCK);
    size_t put = 0;
    static char block[4096];
    memset(block, filler, sizeof block);
    for (ssize_t n; (n = write(write_end, block, sizeof block)) > 0;) put += static_cast<size_t>(n);
    while (write(write_end, block, 1) == 1) ++put;
    if (errno != EAGAIN) fail("filling the pipe");
    fcntl(write_end, F_SETFL, flags);
    return put;
}

std::string why_writes_cannot_be_held() {
    if (emulated())
        return "under an emulator the system calls that can be stopped are the emulator's, not "
               "the program's";
#if defined(__x86_64__)
    return "";
#else
    return "the held writes know only the x86-64 system call's registers";
#endif
}

run_result run_interrupted_on_held_terminal(const std::string& program, const std::string& input,
                                            int room, int signals) {
    run_options options;
    options.stdin_bytes = input;
    options.output = output_kind::terminal;
#if defined(__x86_64__)
    options.on_exec_stopped = [=](pid_t pid) { hold_writes(pid, room, signals); };
#else
    (void)room;
    (void)signals;
    throw std::runtime_error(why_writes_cannot_be_held());
#endif
    return run(program, options);
}

}  // namespace harness
