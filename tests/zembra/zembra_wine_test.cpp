// zembra's Windows builds (32-bit and 64-bit, from the windows-i686 and windows-x86_64 presets)
// run under Wine: the shared case table over files and pipes, failing streams, a processor fault
// through the exception filter, the report's places, control-C, and the libraries the programs
// import.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/harness/case_table.h"
#include "tests/harness/run_program.h"
#include "tests/harness/win32_report.h"
#include "tests/harness/wine_runs.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;
using wine::i686;
using wine::under_wine;
using wine::windows_build;
using wine::windows_program;
using wine::x86_64;
using win32_report::reported_error;

using win32_report::report;

class zembra_case_table
    : public ::testing::TestWithParam<std::tuple<windows_build, harness::stream_pairing>> {};

TEST_P(zembra_case_table, gives_the_same_bytes_and_status_as_every_build) {
    const auto& [build, pairing] = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    REQUIRE_WINE_AND(build, zembra);
    wine::run_case_table(build, pairing, zembra, harness::load_cases("zembra"), reported_error);
}

INSTANTIATE_TEST_SUITE_P(
    windows, zembra_case_table,
    ::testing::Combine(::testing::Values(i686, x86_64), ::testing::ValuesIn(wine::pairings())),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class zembra_under_wine : public ::testing::TestWithParam<windows_build> {};

TEST_P(zembra_under_wine, failing_streams_end_with_their_error) {
    const windows_build& build = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    REQUIRE_WINE_AND(build, zembra);
    wine::expect_failing_streams(build, zembra, &harness::by_layer::win32, reported_error);
}

TEST_P(zembra_under_wine, division_by_zero_through_the_exception_filter_is_error_200) {
    const windows_build& build = GetParam();
    const std::string fixture = windows_fixture(build, "win32_divide_by_zero");
    REQUIRE_WINE_AND(build, fixture);
    run_options options = under_wine(build);
    options.stdin_bytes = "0";
    auto result = wine::run(fixture, options);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(reported_error(result.out), 200) << harness::escaped(result.out);
    EXPECT_EQ(result.err, "");
}

TEST_P(zembra_under_wine, report_places_are_offsets_into_the_image_the_same_from_run_to_run) {
    const windows_build& build = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    REQUIRE_WINE_AND(build, zembra);
    auto report_for = [&](const std::string& input, input_kind kind) {
        run_options options = under_wine(build);
        options.input = kind;
        options.stdin_bytes = input;
        return win32_report::whole_report(wine::run(zembra, options).out);
    };
    const report invalid = report_for("abc", input_kind::bytes);
    const report again = report_for("abc", input_kind::file);
    const report overflow = report_for("9223372036854775807", input_kind::bytes);
    ASSERT_EQ(invalid.error, 106);
    ASSERT_EQ(overflow.error, 215);
    EXPECT_EQ(again.place, invalid.place);
    EXPECT_EQ(again.caller, invalid.caller);
    EXPECT_NE(overflow.place, invalid.place);
    EXPECT_EQ(overflow.caller, invalid.caller);  // both raised in the main body
    const uint32_t size = wine::image_size(zembra);
    EXPECT_LT(invalid.place, size);
    EXPECT_LT(overflow.place, size);
    EXPECT_LT(invalid.caller, size);
}

// No C run-time: the program starts at its own entry and runs no constructors.
TEST_P(zembra_under_wine, program_imports_only_the_system_and_has_no_constructors) {
    const windows_build& build = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    REQUIRE_TOOL(std::string(build.target) + "-objdump");
    REQUIRE_TOOL(std::string(build.target) + "-nm");
    REQUIRE_TOOL(zembra);
    EXPECT_EQ(wine::imported_libraries(build, zembra), wine::system_libraries);
    EXPECT_EQ(wine::static_constructors(build, zembra), 0);
}

// Wine turns SIGINT into the console control-C event (a thread of its own runs the control
// handlers), so it stands for Ctrl-C here. The signal comes while zembra waits in its read for
// input that arrives later: the control handler takes the exit path, so the number that comes
// afterwards is never counted. Wine cannot show that this ends the wait at once: a thread that
// calls ExitProcess under Wine leaves the process until the main thread's read returns.
TEST_P(zembra_under_wine, control_c_while_waiting_in_a_read_is_error_217) {
    const windows_build& build = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    REQUIRE_WINE_AND(build, zembra);
    auto [result, reading] = wine::run_with_control_c(build, zembra, 256);
    ASSERT_TRUE(reading) << "zembra never waited in its read";
    EXPECT_EQ(result.status, 217);
    EXPECT_EQ(reported_error(result.out), 217) << harness::escaped(result.out);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(windows, zembra_under_wine, ::testing::Values(i686, x86_64),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
