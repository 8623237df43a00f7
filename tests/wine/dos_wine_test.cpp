// The DOS-style programs' Windows builds (32-bit and 64-bit) run under Wine: their case tables
// over files and pipes, failing streams with the numbers that Windows codes give, a division fault
// through the exception filter, the report's places, Ctrl-C, and the libraries they import.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/dos/report.h"
#include "tests/harness/case_table.h"
#include "tests/harness/run_program.h"
#include "tests/wine/wine_runs.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;
using wine::i686;
using wine::under_wine;
using wine::windows_build;
using wine::windows_program;
using wine::x86_64;

const char* const programs[] = {"days32", "days16", "fill300", "realstep"};

class dos_case_table
    : public ::testing::TestWithParam<std::tuple<windows_build, harness::stream_pairing, const char*>> {
};

TEST_P(dos_case_table, gives_the_same_bytes_and_status_as_every_build) {
    const auto& [build, pairing, name] = GetParam();
    const std::string program = windows_program(build, name);
    REQUIRE_WINE_AND(build, program);
    wine::run_case_table(build, pairing, program, harness::load_cases(name),
                         dos_report::reported_error);
}

INSTANTIATE_TEST_SUITE_P(
    windows, dos_case_table,
    ::testing::Combine(::testing::Values(i686, x86_64), ::testing::ValuesIn(wine::pairings()),
                       ::testing::ValuesIn(programs)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
               "_" + std::get<2>(info.param);
    });

// The shared table's Wine column for the DOS-style layer: Wine chooses the Windows code of each
// failure, and the layer maps that code as on Windows.
class dos_failing_streams
    : public ::testing::TestWithParam<std::tuple<windows_build, const char*>> {};

TEST_P(dos_failing_streams, end_with_the_number_of_their_windows_code) {
    const auto& [build, name] = GetParam();
    const std::string program = windows_program(build, name);
    REQUIRE_WINE_AND(build, program);
    wine::expect_failing_streams(build, program, &harness::by_layer::dos,
                                 dos_report::reported_error);
}

INSTANTIATE_TEST_SUITE_P(
    windows, dos_failing_streams,
    ::testing::Combine(::testing::Values(i686, x86_64),
                       ::testing::Values("days32", "days16", "fill300")),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    });

class dos_under_wine : public ::testing::TestWithParam<windows_build> {};

dos_report::report report_of(const windows_build& build, const std::string& program,
                             const std::string& input, input_kind kind) {
    run_options options = under_wine(build);
    options.input = kind;
    options.stdin_bytes = input;
    auto result = wine::run(program, options);
    const dos_report::report found = dos_report::find(result.out);
    EXPECT_EQ(result.status, found.error) << harness::escaped(result.out);
    EXPECT_EQ(found.before, "");
    EXPECT_EQ(result.err, "");
    return found;
}

// The fixture divides by the number it reads with the processor's own division, so 0 faults and
// the fault reaches the unhandled-exception filter.
TEST_P(dos_under_wine, division_by_zero_through_the_exception_filter_is_error_200) {
    const windows_build& build = GetParam();
    const std::string fixture = windows_program(build, "dos_processor_divide");
    REQUIRE_WINE_AND(build, fixture);
    EXPECT_EQ(report_of(build, fixture, "0", input_kind::bytes).error, 200);
}

// Places are offsets from the image base: the same from run to run and over a file or a pipe,
// inside the image, and different where the error is raised elsewhere.
TEST_P(dos_under_wine, report_places_are_offsets_into_the_image_the_same_from_run_to_run) {
    const windows_build& build = GetParam();
    const std::string fixture = windows_program(build, "dos_processor_divide");
    REQUIRE_WINE_AND(build, fixture);
    const auto fault = report_of(build, fixture, "0", input_kind::bytes);
    const auto fault_again = report_of(build, fixture, "0", input_kind::bytes);
    const auto fault_from_file = report_of(build, fixture, "0", input_kind::file);
    const auto invalid = report_of(build, fixture, "abc", input_kind::bytes);
    const auto invalid_from_file = report_of(build, fixture, "abc", input_kind::file);
    ASSERT_EQ(fault.error, 200);
    ASSERT_EQ(invalid.error, 106);
    EXPECT_EQ(fault_again.place, fault.place);
    EXPECT_EQ(fault_from_file.place, fault.place);
    EXPECT_EQ(invalid_from_file.place, invalid.place);
    EXPECT_NE(fault.place, invalid.place);
    const uint32_t size = wine::image_size(fixture);
    EXPECT_LT(fault.offset, size);
    EXPECT_LT(invalid.offset, size);
}

// Wine turns SIGINT into the console control-C event, so it stands for Ctrl-C here. The signal
// comes while days32 waits in its read for input that arrives later: the control handler takes
// the exit path, so the number that comes afterwards is never counted, and the run ends with 255
// and no report. What Wine cannot show: that this ends the wait at once (a thread that calls
// ExitProcess under Wine leaves the process until the main thread's read returns, here when the
// later input comes), and Ctrl-Break, which Wine raises for no signal.
TEST_P(dos_under_wine, control_c_while_waiting_in_a_read_ends_with_255_and_no_report) {
    const windows_build& build = GetParam();
    const std::string days32 = windows_program(build, "days32");
    REQUIRE_WINE_AND(build, days32);
    auto [result, reading] = wine::run_with_control_c(build, days32, 128);
    ASSERT_TRUE(reading) << "days32 never waited in its read";
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(harness::escaped(result.out), "");
    EXPECT_EQ(result.err, "");
}

// ntable too, whose screen layer makes the console's own calls.
TEST_P(dos_under_wine, programs_import_only_system_libraries) {
    const windows_build& build = GetParam();
    REQUIRE_TOOL(std::string(build.target) + "-objdump");
    std::vector<std::string> layer_programs(std::begin(programs), std::end(programs));
    layer_programs.push_back("ntable");
    for (const std::string& name : layer_programs) {
        SCOPED_TRACE(name);
        const std::string program = windows_program(build, name);
        REQUIRE_TOOL(program);
        const std::set<std::string> imported = wine::imported_libraries(build, program);
        EXPECT_FALSE(imported.empty());
        for (const auto& library : imported)
            EXPECT_TRUE(wine::system_libraries.count(library)) << library;
    }
}

INSTANTIATE_TEST_SUITE_P(windows, dos_under_wine, ::testing::Values(i686, x86_64),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
