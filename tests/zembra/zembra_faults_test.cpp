// A processor fault in a program on the Win32-style layer, from a fixture that divides by zero.
#include <gtest/gtest.h>

#include "tests/harness/run_program.h"
#include "tests/zembra/case_table.h"

TEST(zembra_faults, division_by_zero_is_error_200_with_the_four_line_report) {
    harness::run_options options;
    options.stdin_bytes = "0";
    auto result = harness::run(harness::fixture_path("win32_divide_by_zero"), options);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(zembra_cases::reported_error(result.out), 200) << harness::escaped(result.out);
    EXPECT_EQ(result.err, "");
}
