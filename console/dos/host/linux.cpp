// Linux implementation of the DOS services: descriptors 0 and 1 stand for handles 0 and 1, errno
// values become the DOS error numbers of the same meaning, SIGINT stands for the keyboard
// interrupt and SIGFPE for the division fault.
#include "console/dos/host/host.h"

#include <asm/errno.h>

#include "console/common/linux/plumbing_linux.h"

namespace dos::host {
namespace {

namespace px = common::linux;

// The numbers that a failed read and a failed write share; 0 for any other failure.
uint16_t handle_error(int error) {
    switch (error) {
        case EBADF: return run_time_error::invalid_handle;
        case EACCES:
        case EPERM:
        case EISDIR: return run_time_error::access_denied;
        case EIO: return run_time_error::general_failure;
        default: return 0;
    }
}

uint16_t read_error(int error) {
    uint16_t number = handle_error(error);
    return number != 0 ? number : run_time_error::read_fault;
}

// A full or closed file or pipe is the disk-full case; a character device that fails (/dev/full
// says ENOSPC too) is a critical write fault. The device test is made only on this failure path.
uint16_t write_error(int fd, int error) {
    uint16_t number = handle_error(error);
    if (number != 0) return number;
    if (error == ENOSPC || error == EFBIG || error == EDQUOT || error == EPIPE)
        return px::is_char_device(fd) ? run_time_error::write_fault : run_time_error::disk_full;
    return run_time_error::write_fault;
}

// A Linux terminal in canonical mode ends a typed line with LF alone, where the DOS console
// delivers CR LF. So a read from a terminal that ends in LF gives that LF as CR LF; when the CR
// takes the last place of the buffer, the LF is delivered alone by the next read, with no read
// call, so that nothing waits for a line that is not needed. Whether the descriptor is a terminal
// is asked once, at the first read that ends in LF; files and pipes are delivered byte for byte.
enum class terminal_test : uint8_t { not_made, terminal, other };

struct typed_lines {
    terminal_test test;
    bool line_feed_pending;
};

constexpr uint16_t standard_handles = 3;
typed_lines lines[standard_handles];

bool on_terminal(uint16_t handle) {
    typed_lines& state = lines[handle];
    if (state.test == terminal_test::not_made)
        state.test = px::is_terminal(handle) ? terminal_test::terminal : terminal_test::other;
    return state.test == terminal_test::terminal;
}

handlers layer_handlers;

void on_fault(const px::fault_info& fault) { layer_handlers.division_fault(fault.pc); }

}  // namespace

volatile int interrupt_noticed;

uint16_t read(uint16_t handle, uint8_t* buffer, uint16_t size, uint16_t* got) {
    constexpr uint8_t cr = 13, lf = 10;
    *got = 0;
    if (size == 0) return 0;
    if (handle < standard_handles && lines[handle].line_feed_pending) {
        lines[handle].line_feed_pending = false;
        buffer[0] = lf;
        *got = 1;
        return 0;
    }
    size_t count = 0;
    int error = px::read_fd(handle, buffer, size, &count);
    if (error != 0) return read_error(error);
    if (count > 0 && buffer[count - 1] == lf && handle < standard_handles && on_terminal(handle)) {
        buffer[count - 1] = cr;
        if (count < size) {
            buffer[count++] = lf;
        } else {
            lines[handle].line_feed_pending = true;
        }
    }
    *got = static_cast<uint16_t>(count);
    return 0;
}

uint16_t write(uint16_t handle, const uint8_t* buffer, uint16_t size, uint16_t* written) {
    size_t count = 0;
    int error = px::write_fd(handle, buffer, size, &count);
    *written = static_cast<uint16_t>(count);
    if (error == EINTR) return cut_short_by_interrupt;
    return error == 0 ? 0 : write_error(handle, error);
}

bool is_char_device(uint16_t handle) { return px::is_char_device(handle); }

code_place place_of(uintptr_t code_address) {
    return place_in_image(code_address - px::image_base());
}

// SIGFPE only (and the trap before a division by zero, where the build puts one): every
// arithmetic fault of these programs is the division fault.
void install_handlers(const handlers& to_call) {
    layer_handlers = to_call;
    px::install_signals({to_call.interrupt, on_fault, &interrupt_noticed}, px::fault_arithmetic,
                        /*on_fault_stack=*/false);
}

// A Linux process's dispositions end with it: nothing was recorded, so nothing is put back.
void restore_handlers() {}

void act_on_interrupt() { px::act_on_interrupt(); }

void begin_exit() { px::begin_exit(); }

// One write: the one-character calls of DOS only pass its keyboard check, which Linux lacks.
void write_report(const uint8_t* line, uint16_t length) {
    size_t written = 0;
    px::write_fd(1, line, length, &written);
}

void exit_process(uint8_t status) { px::exit_process(status); }

}  // namespace dos::host
