#include "tests/harness/held_output.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace harness {
namespace {

constexpr char filler = '.';

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + strerror(errno));
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Writes single filler bytes to a non-blocking descriptor until it takes no more; returns them.
size_t put_until_refused(int fd) {
    size_t put = 0;
    while (write(fd, &filler, 1) == 1) ++put;
    if (errno != EAGAIN) fail("filling the output");
    return put;
}

// A pseudo-terminal moves what its slave wrote to the master's side a moment later, and that
// makes room again: filled only once a write is refused and the master's side holds the same for
// two pauses in a row.
size_t fill_until_settled(int master, int slave) {
    size_t put = put_until_refused(slave);
    int held = -1, settled = 0;
    while (settled < 2) {
        pause_ms(10);
        int now = 0;
        ioctl(master, FIONREAD, &now);
        size_t more = put_until_refused(slave);
        put += more;
        settled = now == held && more == 0 ? settled + 1 : 0;
        held = now;
    }
    return put;
}

// Reads one byte from the master and waits for the chunk that this frees; returns the first
// byte put into it (1), or fails when no room comes.
size_t free_a_chunk(int master, int slave) {
    char byte;
    if (read(master, &byte, 1) != 1) fail("reading the terminal");
    for (int waited = 0; waited < 5000; ++waited) {
        if (write(slave, &filler, 1) == 1) return 1;
        if (errno != EAGAIN) fail("filling the terminal");
        pause_ms(1);
    }
    fail("the terminal made no room");
}

struct pair {
    int master;
    int slave;  // non-blocking, for the filler
};

pair open_filler(int master, const char* slave_name) {
    int slave = open(slave_name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) fail("open slave");
    return {master, slave};
}

// The chunk that one byte read from a full terminal frees, measured on a terminal of its own with
// the same settings as the real one.
size_t measure_chunk(int real_slave) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("openpt");
    pair probe = open_filler(master, ptsname(master));
    struct termios settings;
    tcgetattr(real_slave, &settings);
    tcsetattr(probe.slave, TCSANOW, &settings);
    fill_until_settled(probe.master, probe.slave);
    size_t chunk = free_a_chunk(probe.master, probe.slave);
    chunk += put_until_refused(probe.slave);
    pause_ms(10);
    chunk += put_until_refused(probe.slave);
    close(probe.slave);
    close(master);
    return chunk;
}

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

size_t fill_terminal(int master, const char* slave_name, int room) {
    pair terminal = open_filler(master, slave_name);
    size_t chunk = room > 0 ? measure_chunk(terminal.slave) : 0;
    if (room > 0 && chunk <= static_cast<size_t>(room)) fail("the terminal's chunk is too small");
    size_t held = fill_until_settled(terminal.master, terminal.slave);
    if (room > 0) {
        held -= 1;  // the byte read
        size_t put = free_a_chunk(terminal.master, terminal.slave);
        while (put < chunk - static_cast<size_t>(room)) {
            if (write(terminal.slave, &filler, 1) != 1) fail("the terminal's chunk changed");
            ++put;
        }
        held += put;
    }
    close(terminal.slave);
    return held;
}

}  // namespace harness
