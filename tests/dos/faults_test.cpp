// A processor fault in a program on the DOS-style layer: a 16-bit division by zero done inline by
// the main body is run-time error 200 at the faulting instruction.
#include <gtest/gtest.h>

#include <regex>

#include "tests/harness/code_at.h"
#include "tests/harness/dos_report.h"
#include "tests/harness/processors.h"
#include "tests/harness/run_program.h"

namespace {

const std::string processor_divide = harness::fixture_path("dos_processor_divide");
TEST(dos_faults, a_division_fault_is_error_200_with_the_report) {
    harness::run_options options;
    options.stdin_bytes = "0";
    auto first = harness::run(processor_divide, options);
    auto second = harness::run(processor_divide, options);
    EXPECT_EQ(first.signal, 0);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.err, "");
    auto report = dos_report::find(first.out);
    EXPECT_EQ(report.error, 200) << harness::escaped(first.out);
    EXPECT_EQ(report.before, "");
    EXPECT_EQ(report.place, dos_report::find(second.out).place);
    if (harness::have_tool("nm")) EXPECT_TRUE(dos_report::in_main_body(processor_divide, report)) << report.place;
    // The place is the faulting division itself; where a division by zero does not trap, the trap
    // instruction that the build puts beside it.
    if (harness::have_tool(harness::binutils_for(processor_divide, "nm")) &&
        harness::have_tool(harness::binutils_for(processor_divide, "objdump"))) {
        const std::string expected = harness::processor_under_test().division_fault;
        const std::string found = harness::instruction_at(processor_divide, report.offset);
        EXPECT_TRUE(std::regex_match(found, std::regex(expected)))
            << report.place << ": " << found << ", not " << expected;
    }
}

TEST(dos_faults, a_division_by_a_value_other_than_zero_ends_normally) {
    harness::run_options options;
    options.stdin_bytes = "7";
    auto result = harness::run(processor_divide, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
}

}  // namespace
