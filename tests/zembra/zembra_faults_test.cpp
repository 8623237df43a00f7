// Processor faults in a program on the Win32-style layer, from fixtures that fault on purpose:
// each is its run-time error with the four-line report, placed at the faulting instruction itself
// (read back from the fixture's code). On 64-bit ARM a division by zero does not trap, so the
// build puts a trap instruction before it, and the place is that trap.
#include <gtest/gtest.h>


#include "tests/harness/code_at.h"
#include "tests/harness/run_program.h"
#include "tests/harness/win32_report.h"

namespace {

TEST(zembra_faults, each_fault_is_its_error_with_the_four_line_report_at_the_faulting_instruction) {
    const struct {
        const char* fixture;
        int error;
        const char* instruction;          // at the place, on x86-64
        const char* instruction_on_arm;  // on 64-bit ARM
    } table[] = {
        {"win32_divide_by_zero", 200, "idiv", "brk"},
        {"win32_invalid_access", 216, "mov", "ldr"},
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
        if (!harness::have_tool("nm") || !harness::have_tool(harness::objdump_for(fixture))) continue;
        const bool arm = harness::elf_machine(fixture) == harness::elf_aarch64;
        EXPECT_EQ(harness::instruction_at(fixture, report.place),
                  arm ? row.instruction_on_arm : row.instruction)
            << "at offset " << std::hex << report.place;
    }
}

}  // namespace
