// The DOS-style programs' Windows builds (32-bit and 64-bit) run under Wine: their case tables
// over files and pipes, failing streams with the numbers that Windows codes give, a division fault
// through the exception filter, the report's places, Ctrl-C, and the libraries they import.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/harness/case_table.h"
#include "tests/harness/dos_report.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"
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

class dos_case_table
    : public ::testing::TestWithParam<std::tuple<windows_build, harness::stream_pairing, std::string>> {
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
                       ::testing::ValuesIn(harness::program_names(harness::dos_stream_program))),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
               "_" + std::get<2>(info.param);
    });

// The shared table's Wine column for the DOS-style layer: Wine chooses the Windows code of each
// failure, and the layer maps that code as on Windows.
class dos_failing_streams
    : public ::testing::TestWithParam<std::tuple<windows_build, std::string>> {};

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
                       ::testing::ValuesIn(harness::program_names(harness::dos_reader))),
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
    const std::string fixture = windows_fixture(build, "dos_processor_divide");
    REQUIRE_WINE_AND(build, fixture);
    EXPECT_EQ(report_of(build, fixture, "0", input_kind::bytes).error, 200);
}

// Places are offsets from the image base: the same from run to run and over a file or a pipe,
// inside the image, and different where the error is raised elsewhere.
TEST_P(dos_under_wine, report_places_are_offsets_into_the_image_the_same_from_run_to_run) {
    const windows_build& build = GetParam();
    const std::string fixture = windows_fixture(build, "dos_processor_divide");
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

// SIGINT raises the keyboard interrupt while the program waits in its read (of a whole buffer) for
// input that arrives later: the control handler takes the exit path, so the number that comes
// afterwards is never counted, and the run ends with 255 and no report.
void expect_255_and_no_report_after_an_interrupt_in_a_read(const windows_build& build,
                                                           const std::string& program) {
    auto [result, reading] = wine::run_with_control_c(build, program, 128);
    ASSERT_TRUE(reading) << program << " never waited in its read";
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(harness::escaped(result.out), "");
    EXPECT_EQ(result.err, "");
}

// Wine turns SIGINT into the console control-C event, so it stands for Ctrl-C here. What Wine
// cannot show: that this ends the wait at once (a thread that calls ExitProcess under Wine leaves
// the process until the main thread's read returns, here when the later input comes).
TEST_P(dos_under_wine, control_c_while_waiting_in_a_read_ends_with_255_and_no_report) {
    const windows_build& build = GetParam();
    const std::string days32 = windows_program(build, "days32");
    REQUIRE_WINE_AND(build, days32);
    expect_255_and_no_report_after_an_interrupt_in_a_read(build, days32);
}

// Ctrl-Break is the keyboard interrupt as Ctrl-C is. Wine raises no CTRL_BREAK_EVENT: the
// fixture's own control handler, called first on the control thread for the control-C event that
// SIGINT raises, calls the host's control handler there with CTRL_BREAK_EVENT, as the system calls
// it (dos_control_break.cpp), while the fixture's read waits.
TEST_P(dos_under_wine, control_break_while_waiting_in_a_read_ends_with_255_and_no_report) {
    const windows_build& build = GetParam();
    const std::string fixture = windows_fixture(build, "dos_control_break");
    REQUIRE_WINE_AND(build, fixture);
    expect_255_and_no_report_after_an_interrupt_in_a_read(build, fixture);
}

// fill300 waits in its write of the first 128 bytes to a pipe that is full (nothing of it read)
// when SIGINT raises the control-C event, whose handler only notes it: a Windows write has no
// interrupted return. The pipe is read only once the host's flag says so (read from the process's
// memory), so the write returns after the event whatever the timing, and the program ends there
// with 255: its output is those 128 bytes once, and nothing of the item they end in (the 8 of
// " 28", the 129th byte) is handed on after them.
TEST_P(dos_under_wine, control_c_during_a_write_to_a_full_pipe_ends_with_255_once_it_returns) {
    const windows_build& build = GetParam();
    const std::string fill300 = windows_program(build, "fill300");
    REQUIRE_WINE_AND(build, fill300);
    REQUIRE_TOOL(std::string(build.target) + "-nm");
    run_options options = under_wine(build);
    options.stdin_bytes = "301";
    options.output_room = 0;
    bool writing = false;
    bool noticed = false;
    options.on_started = [&](pid_t pid) {
        writing = wine::wait_until_in_call(pid, build.write_call, 128, 60000);
        if (!writing) return;
        const uint64_t flag = wine::address_in_process(build, pid, fill300,
                                                       "_ZN3dos4host17interrupt_noticedE");
        kill(pid, SIGINT);
        noticed = flag != 0 && wine::wait_until_set(pid, flag, 60000);
    };
    auto result = wine::run(fill300, options);
    ASSERT_TRUE(writing) << "fill300 never waited in its write";
    ASSERT_TRUE(noticed) << "the control handler never noted the event";
    std::string entries;
    for (int t = 1; t <= 150; ++t) entries += " " + std::to_string(t) + " 0";
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(harness::escaped(result.out), harness::escaped(entries.substr(0, 128)));
    EXPECT_EQ(result.err, "");
}

// The DOS error numbers of the Windows codes, by the host's own mapping (tests/harness/windows_tools/dos_error_map.cpp
// links it): Wine makes few of these failures, none of the critical errors 19 to 31.
TEST_P(dos_under_wine, the_hosts_error_mapping_gives_each_windows_code_its_dos_number) {
    const windows_build& build = GetParam();
    const std::string tool = wine::windows_fixture(build, "dos_error_map");
    REQUIRE_WINE_AND(build, tool);
    const struct {
        unsigned code;
        int read, write;
    } table[] = {
        {0, 0, 0},                                             // success
        {5, 5, 5},       {6, 6, 6},                            // access denied, invalid handle
        {19, 150, 150},  {20, 151, 151},  {21, 152, 152},  {22, 153, 153},  {23, 154, 154},
        {24, 155, 155},  {25, 156, 156},  {26, 157, 157},  {27, 158, 158},  {28, 159, 159},
        {29, 160, 160},  {30, 161, 161},  {31, 162, 162},     // the critical errors
        {18, 161, 160},  {32, 161, 160},                       // either side of them
        {109, 0, 101},                                         // the end of a pipe
        {39, 161, 101},  {112, 161, 101},                      // a full disk
        {232, 161, 101}, {233, 161, 101},                      // a pipe without reader
        {1, 161, 160},   {2, 161, 160},   {38, 161, 160},  {995, 161, 160},  // any other
    };
    run_options options = under_wine(build);
    std::string expected;
    for (const auto& row : table) {
        options.stdin_bytes += std::to_string(row.code) + " ";
        expected += std::to_string(row.code) + " " + std::to_string(row.read) + " " +
                    std::to_string(row.write) + "\n";
    }
    auto result = wine::run(tool, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
}

// No C run-time: each program starts at its own entry and runs no constructors; ntable too,
// whose screen layer makes the console's own calls.
TEST_P(dos_under_wine, programs_import_only_the_system_and_have_no_constructors) {
    const windows_build& build = GetParam();
    REQUIRE_TOOL(std::string(build.target) + "-objdump");
    REQUIRE_TOOL(std::string(build.target) + "-nm");
    const auto of_the_layer = [](const harness::program& program) { return program.layer == harness::layer::dos; };
    for (const std::string& name : harness::program_names(of_the_layer)) {
        SCOPED_TRACE(name);
        const std::string program = windows_program(build, name);
        REQUIRE_TOOL(program);
        EXPECT_EQ(wine::imported_libraries(build, program), wine::system_libraries);
        EXPECT_EQ(wine::static_constructors(build, program), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(windows, dos_under_wine, ::testing::Values(i686, x86_64),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
