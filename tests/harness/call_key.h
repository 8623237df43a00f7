// A system call of an strace line as a short key that is the same from run to run, so that a list
// of calls can be pinned in a test or counted in the benchmark.
//
// The key is the call's name, then its leading arguments while they are numbers or symbolic
// constants (and the path of an open), and for read and write the result: "rt_sigaction(SIGINT)",
// "fstat(1)", "ioctl(0, TCGETS)", "openat(AT_FDCWD, /dev/tty, O_RDWR)", "write(1)=128",
// "sigaltstack". Addresses, buffers and structures never enter a key.
#pragma once

#include <string>

namespace harness {

// The key of one line of strace output (with or without the process id that -f puts first);
// "" for a line that is not a call (a signal, the exit).
std::string call_key(const std::string& strace_line);

// The key without its result: "write(1)=128" gives "write(1)".
std::string call_kind(const std::string& key);

}  // namespace harness
