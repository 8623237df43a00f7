// Time per run of a program against its limit's and the floor's, measured side by side: each
// spawn timed on its own, the three taking turns within every round (the order turned by one each
// round, so that none always follows the same), each ratio taken within its round and the
// medians of those ratios compared. Whole-loop timings drift with the machine's load; runs of the
// same round see the same load and cancel it out.
#pragma once

#include <stdint.h>

#include <string>

#include "bench/measure/spawn.h"

namespace bench {

struct comparison {
    double over_floor = 0;        // the median of the rounds' program / floor
    double limit_over_floor = 0;  // the median of the rounds' limit / floor; 0: no limit
    double over_limit = 0;        // the median of the rounds' program / limit; 0: no limit
    int64_t program_median_ns = 0;
    int64_t limit_median_ns = 0;
    int64_t floor_median_ns = 0;
    run_outcome first;       // the program's first run, whose result every later run repeats
    run_outcome limit_first;  // the limit's first run
    bool consistent = true;  // every run gave the first run's status and output
};

// limit is "" for a row with none: then only the program and the floor take turns.
comparison time_side_by_side(row_streams& streams, const std::string& program,
                             const std::string& limit, const std::string& floor, int pairs);

}  // namespace bench
