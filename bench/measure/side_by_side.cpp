/*
 * Times a program and the floor in alternating single runs through one shared row_streams and
 * compares their medians, holding each timed program run to the status and output of an untimed
 * first run.
 */
#include "bench/measure/side_by_side.h"

#include <algorithm>
#include <vector>

namespace bench {
namespace {

// Takes its samples by value because nth_element reorders them. They must not be empty. An even
// count gives the upper middle one: of 10, 20, 30 and 40, index 2 holds 30.
int64_t median(std::vector<int64_t> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

comparison time_side_by_side(row_streams& streams, const std::string& program,
                             const std::string& floor, int pairs) {
    // Runs before the timed ones bring both programs' pages into the cache.
    constexpr int warm_up_pairs = 50;
    comparison result;
    result.first = streams.run({program});
    for (int i = 0; i < warm_up_pairs; ++i) {
        streams.run({program});
        streams.run({floor});
    }

    std::vector<int64_t> program_times;
    std::vector<int64_t> floor_times;
    for (int i = 0; i < pairs; ++i) {
        run_outcome a = streams.run({program});
        run_outcome b = streams.run({floor});
        program_times.push_back(a.elapsed_ns);
        floor_times.push_back(b.elapsed_ns);
        // One differing run is enough to clear the flag for good. Standard error is not compared,
        // and the warm-up runs are not checked.
        if (a.status != result.first.status || a.out != result.first.out) result.consistent = false;
    }
    result.program_median_ns = median(program_times);
    result.floor_median_ns = median(floor_times);
    // Without the casts the division would be between integers and turn a ratio of 1.5 into 1.
    result.ratio =
        static_cast<double>(result.program_median_ns) / static_cast<double>(result.floor_median_ns);
    return result;
}

}  // namespace bench
