// Processor faults in a program on the Win32-style layer, from fixtures that fault on purpose:
// each is its run-time error with the four-line report, placed at the faulting instruction itself
// (read back from the fixture's code). Where a division by zero does not trap, the build puts a
// trap instruction beside it, and the place is that trap.
#include <gtest/gtest.h>

#include <regex>

#include "tests/harness/code_at.h"
#include "tests/harness/processors.h"
#include "tests/harness/run_program.h"
#include "tests/harness/win32_report.h"

namespace {

TEST(zembra_faults, each_fault_is_its_error_with_the_four_line_report_at_the_faulting_instruction) {
    const struct {
        const char* fixture;
        int error;
        const char* harness::processor::*instruction;  // at the place, on the fixture's processor
    } table[] = {
        {"win32_divide_by_zero", 200, &harness::processor::division_fault},
        {"win32_invalid_access", 216, &harness::processor::eight_byte_load},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.fixture);
        const std::string fixture = harness::fixture_path(row.fixture);
        harness::run_options options;
        options.stdin_bytes = "0";
        auto result = harness::run(fixture, options);
        auto again = harness::run(fixture, options);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, row.error);
        EXPECT_EQ(win32_report::reported_error(result.out), row.error) << harness::escaped(result.out);
        EXPECT_EQ(result.err, "");
        const win32_report::report report = win32_report::find(result.out);
        ASSERT_NE(report.error, -1);
        EXPECT_EQ(again.out, result.out);  // the same place from run to run
        if (!harness::have_tool(harness::binutils_for(fixture, "nm")) ||
            !harness::have_tool(harness::binutils_for(fixture, "objdump")))
            continue;
        const std::string expected = harness::processor_under_test().*row.instruction;
        const std::string found = harness::instruction_at(fixture, report.place);
        EXPECT_TRUE(std::regex_match(found, std::regex(expected)))
            << "at offset " << std::hex << report.place << ": " << found << ", not " << expected;
    }
}

// Faults whose place is not one instruction of the table above: the stack running into its guard
// page, which leaves no room on it for a handler (the report comes from the fault stack), and an
// instruction that the processor does not define (on 32-bit ARM an undefined instruction as the
// division trap is, told from it by the instruction itself). Each is its error with the four-line
// report. The undefined instruction's place is the same from run to run; a stack overflow's is
// whichever instruction of the descent first touches the guard page, which moves with where the
// system starts the stack, so only its caller line is.
TEST(zembra_faults, a_stack_overflow_and_an_undefined_instruction_are_their_errors) {
    const struct {
        const char* fixture;
        int error;
        bool same_place;  // from run to run
    } table[] = {
        {"win32_stack_overflow", 202, false},
        {"win32_illegal_instruction", 216, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.fixture);
        harness::run_options options;
        options.stdin_bytes = "0";
        const std::string fixture = harness::fixture_path(row.fixture);
        auto result = harness::run(fixture, options);
        auto again = harness::run(fixture, options);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, row.error);
        EXPECT_EQ(win32_report::reported_error(result.out), row.error) << harness::escaped(result.out);
        const win32_report::report first = win32_report::whole_report(result.out);
        const win32_report::report second = win32_report::whole_report(again.out);
        EXPECT_EQ(second.error, first.error);
        EXPECT_EQ(second.caller, first.caller);
        if (row.same_place) EXPECT_EQ(second.place, first.place);
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
