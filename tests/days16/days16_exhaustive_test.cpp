// days16 over every 16-bit start value, each run for real, against a count worked out apart from
// the program: no table, but the three cycles of negative values and the bound of 227 entries
// before a 0 or 1. Every count is 2 to 228, or 30000. In slices, so that CTest runs them side by
// side.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/harness/run_program.h"

namespace {

constexpr int slices = 32;
constexpr int values_per_slice = 65536 / slices;

// The successor of a 16-bit value: exact arithmetic, brought back into -32768 to 32767.
int successor(int x) {
    if (x % 2 == 0) return x / 2;
    int wrapped = ((3 * x + 1) % 65536 + 65536) % 65536;
    return wrapped >= 32768 ? wrapped - 65536 : wrapped;
}

const std::set<int> cycle_values = {-1,   -2,   -5,   -14,  -7,  -20,  -10, -17,  -50,  -25,  -74,
                                    -37,  -110, -55,  -164, -82, -41,  -122, -61, -182, -91,  -272,
                                    -136, -68,  -34};

// The count: the index of the first 0 or 1 plus one, or 30000 for a start that enters a cycle.
int expected_count(int start) {
    int x = start;
    for (int index = 1; index <= 227; ++index) {
        if (x == 0 || x == 1) return index + 1;
        if (cycle_values.count(x) != 0) return 30000;
        x = successor(x);
    }
    ADD_FAILURE() << start << " reaches neither 0, 1 nor a cycle within 227 entries";
    return -1;
}

class days16_every_start : public ::testing::TestWithParam<int> {};

TEST_P(days16_every_start, matches_the_independent_count) {
    const std::string days16 = harness::program_path("days16");
    const int first = -32768 + GetParam() * values_per_slice;
    for (int start = first; start < first + values_per_slice; ++start) {
        int expected = expected_count(start);
        ASSERT_TRUE((expected >= 2 && expected <= 228) || expected == 30000) << start;
        harness::run_options options;
        options.stdin_bytes = std::to_string(start) + "\r\n";
        auto result = harness::run(days16, options);
        ASSERT_EQ(result.out, std::to_string(expected) + "\r\n")
            << "start " << start << ", status " << result.status << ", standard error: " << result.err;
        ASSERT_EQ(result.status, 0) << "start " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(slices, days16_every_start, ::testing::Range(0, slices));

// The cycles are the rule's own: each value's successor is in the set, and the set is closed.
TEST(days16_cycles, are_closed_under_the_rule) {
    for (int value : cycle_values) EXPECT_EQ(cycle_values.count(successor(value)), 1u) << value;
    EXPECT_EQ(expected_count(28991), 228);
}

}  // namespace
