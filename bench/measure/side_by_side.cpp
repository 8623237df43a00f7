/*
 * Runs the program, its limit if any, and the floor in rotating turns, and reduces their times to
 * medians. Each list in times gains one entry a round, so equal indexes mean the same round;
 * ratios depends on that.
 */
#include "bench/measure/side_by_side.h"

#include <algorithm>
#include <vector>

namespace bench {
namespace {

// For an even count this is the upper of the two middle samples: index 2 of four. The list must
// not be empty.
template <typename Sample>
Sample median(std::vector<Sample> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

std::vector<double> ratios(const std::vector<int64_t>& top, const std::vector<int64_t>& bottom) {
    std::vector<double> found;
    for (size_t i = 0; i < top.size(); ++i)
        found.push_back(static_cast<double>(top[i]) / static_cast<double>(bottom[i]));
    return found;
}

}  // namespace

comparison time_side_by_side(row_streams& streams, const std::string& program,
                             const std::string& limit, const std::string& floor, int pairs) {
    std::vector<std::string> turns = {program, floor};
    // The limit goes in the middle, so times[0], times[1] and times.back() keep their meanings
    // below.
    if (!limit.empty()) turns.insert(turns.begin() + 1, limit);

    // Rounds before the timed ones bring every program's pages into the cache.
    constexpr int warm_up_rounds = 50;
    comparison result;
    result.first = streams.run({program});
    if (!limit.empty()) result.limit_first = streams.run({limit});
    for (int i = 0; i < warm_up_rounds; ++i)
        for (const std::string& turn : turns) streams.run({turn});

    // times[0] the program's, then the limit's if any, the floor's last.
    std::vector<std::vector<int64_t>> times(turns.size());
    for (int round = 0; round < pairs; ++round) {
        for (size_t step = 0; step < turns.size(); ++step) {
            // With three turns, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
            const size_t turn = (step + static_cast<size_t>(round)) % turns.size();
            run_outcome outcome = streams.run({turns[turn]});
            times[turn].push_back(outcome.elapsed_ns);
            if (turn == 0 &&
                (outcome.status != result.first.status || outcome.out != result.first.out))
                result.consistent = false;
        }
    }
    const std::vector<int64_t>& floor_times = times.back();
    result.program_median_ns = median(times[0]);
    result.floor_median_ns = median(floor_times);
    // The median of ratios is not the ratio of medians: 200, 600, 400 over 100, 300, 400 gives 2,
    // 2, 1 and so 2, while the medians give 400 / 300.
    result.over_floor = median(ratios(times[0], floor_times));
    if (!limit.empty()) {
        result.limit_median_ns = median(times[1]);
        result.limit_over_floor = median(ratios(times[1], floor_times));
        result.over_limit = median(ratios(times[0], times[1]));
    }
    return result;
}

}  // namespace bench
