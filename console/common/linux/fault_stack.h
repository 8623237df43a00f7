// The memory of an alternate signal stack: a fault handler must run even when the fault is the
// stack running out.
#pragma once

// A run without a fault never touches such a stack, so on x86-64 it goes to the large-data
// section, after every other zero-initialised variable: in their midst it would spread the
// variables that every run touches over more pages, and the first touch of each page is a page
// fault. (GCC keeps that section out of the file; clang would write the zeros into the file.)
#if defined(__x86_64__) && !defined(__clang__)
#define FAULT_STACK_STORAGE [[gnu::section(".lbss")]] alignas(16)
#else
#define FAULT_STACK_STORAGE alignas(16)
#endif

namespace common::linux {

constexpr unsigned fault_stack_size = 32 * 1024;

}  // namespace common::linux
