// Time per run of a program against the floor's, measured side by side: each spawn timed on its
// own, program and floor alternating (A B A B ...), the medians compared. Whole-loop timings drift
// with the machine's load; alternating single runs see the same load and cancel it out.
#pragma once

#include <stdint.h>

#include <string>

#include "bench/measure/spawn.h"

namespace bench {

struct comparison {
    double ratio = 0;  // the program's median over the floor's
    int64_t program_median_ns = 0;
    int64_t floor_median_ns = 0;
    run_outcome first;       // the program's first run, whose result every later run repeats
    bool consistent = true;  // every run gave the first run's status and output
};

comparison time_side_by_side(row_streams& streams, const std::string& program,
                             const std::string& floor, int pairs);

}  // namespace bench
