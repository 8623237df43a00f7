// The Markdown table of the benchmark: one row per program and input, each figure beside its
// target, then the reason for every system call beyond the floor's own, then the targets missed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bench/measure/cases.h"
#include "bench/measure/side_by_side.h"

namespace bench {

struct row_result {
    bench_case row;
    bool reference = false;  // one of the benchmark's own programs: no targets
    comparison timing;
    bool has_limit = false;                // the row's program has a limit (bench/limits/)
    std::vector<std::string> limit_calls;  // every call of the limit's run, execve first
    long limit_instructions = -1;          // -1: not measured
    long peak_memory_kb = -1;  // -1: not measured
    long floor_peak_memory_kb = -1;
    long instructions = -1;           // -1: not measured
    std::vector<std::string> calls;   // every call of the run, execve first
    std::vector<std::string> beyond;  // the kinds of those calls less the floor's own
    long allocations = -1;            // in the dynamically linked build; -1: not measured
    long size_bytes = 0;
    std::vector<std::string> needed;       // libraries of the dynamically linked build
    std::vector<std::string> cxx_symbols;  // C++ run-time symbols of the measured binary
};

// A program's file on one processor, as its download holds it, and its target: the most share of
// its size when its start still went through a C library (0: no target).
struct program_size {
    long bytes = -1;  // -1: not built
    long bytes_before = 0;
    double most_share = 0;
};

// The programs' sizes on one processor (as uname -m names it).
struct processor_sizes {
    std::string processor;
    std::map<std::string, program_size> programs;
};

struct table_context {
    std::string machine;  // processor and kernel
    std::string libc;     // the release programs' C library
    int pairs = 0;
    size_t floor_calls = 0;
    std::map<std::string, std::string> reasons;  // call kind -> why the run makes it
    std::vector<processor_sizes> sizes;           // every processor whose programs were built
    std::vector<std::string> not_built;          // programs of the cases that are not built yet
    std::vector<std::string> missing_tools;
};

// The release programs of the rows, each once, in the rows' order.
std::vector<std::string> programs_measured(const std::vector<row_result>& rows);

std::string render_table(const std::vector<row_result>& rows, const table_context& context);

}  // namespace bench
