#include "tests/harness/held_output.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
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

// What a filled terminal holds: the bytes put in, and those of them that the master's side
// has taken over.
struct fill {
    size_t put;
    int taken_over;
    bool operator==(const fill&) const = default;
};

// A pseudo-terminal moves what its slave wrote to the master's side a moment later, and that
// makes room again: filled only once a write is refused and the master's side holds the same for
// three pauses in a row.
fill fill_until_settled(int master, int slave) {
    fill filled{put_until_refused(slave), -1};
    for (int quiet = 0; quiet < 3;) {
        pause_ms(10);
        int now = 0;
        ioctl(master, FIONREAD, &now);
        size_t more = put_until_refused(slave);
        filled.put += more;
        quiet = now == filled.taken_over && more == 0 ? quiet + 1 : 0;
        filled.taken_over = now;
    }
    return filled;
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

int open_filler(const char* slave_name) {
    int slave = open(slave_name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) fail("open slave");
    return slave;
}

// Reads what the master holds until nothing more comes for a while.
void drain(int master) {
    char buffer[4096];
    struct pollfd ready = {master, POLLIN, 0};
    while (poll(&ready, 1, 50) > 0 && read(master, buffer, sizeof buffer) > 0) {}
}

// A terminal of its own with the same settings, filled as the real one will be, and the chunk
// that one byte read from it frees.
struct probe_result {
    fill filled;
    size_t chunk;
};

probe_result probe(int real_slave) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("openpt");
    int slave = open_filler(ptsname(master));
    struct termios settings;
    tcgetattr(real_slave, &settings);
    tcsetattr(slave, TCSANOW, &settings);
    probe_result result{fill_until_settled(master, slave), 0};
    result.chunk = free_a_chunk(master, slave);
    result.chunk += fill_until_settled(master, slave).put;
    close(slave);
    close(master);
    return result;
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
    int slave = open_filler(slave_name);
    // A terminal that took over less than the probe is not settled yet (the system was slow to
    // move the bytes): emptied and filled again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        probe_result expected = probe(slave);
        if (expected.chunk <= static_cast<size_t>(room)) fail("the terminal's chunk is too small");
        fill filled = fill_until_settled(master, slave);
        if (!(filled == expected.filled)) {
            drain(master);
            continue;
        }
        size_t held = filled.put;
        if (room > 0) {
            held -= 1;  // the byte read
            size_t put = free_a_chunk(master, slave);
            for (; put < expected.chunk - static_cast<size_t>(room); ++put)
                if (write(slave, &filler, 1) != 1) fail("the terminal's chunk changed");
            held += put;
        }
        close(slave);
        return held;
    }
    fail("the terminal's buffer did not settle");
}

run_result run_interrupted_on_held_terminal(const std::string& program, const std::string& input,
                                            int room, int signals) {
    run_options options;
    options.stdin_bytes = input;
    options.output = output_kind::terminal;
    options.output_room = room;
    options.on_started = signal_in_call(SYS_write, signals);
    return run(program, options);
}

}  // namespace harness
