// The fault stack: in a file of its own, so that only the programs that install a handler on it
// hold its memory.
#include "console/common/linux/plumbing_linux.h"
#include "console/common/linux/system_calls.h"

namespace common::linux {
namespace {

// A run without a fault never touches this stack, so on x86-64 it goes to the large-data
// section, after every other zero-initialised variable: in their midst it would spread the
// variables that every run touches over more pages, and the first touch of each page is a page
// fault. (GCC keeps that section out of the file; clang would write the zeros into the file.)
#if defined(__x86_64__) && !defined(__clang__)
[[gnu::section(".lbss")]]
#endif
alignas(16) unsigned char fault_stack[32 * 1024];

}  // namespace

void set_up_fault_stack() { linux_set_alternate_stack(fault_stack, sizeof fault_stack); }

}  // namespace common::linux
