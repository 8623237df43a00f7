// days32 run for real: its cases over pipes, files and a terminal, the report, and when the count
// reaches the system.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/dos_report.h"
#include "tests/harness/case_table.h"
#include "tests/harness/run_program.h"
#include "tests/harness/syscalls.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;

const std::string days32 = harness::program_path("days32");

// The count the program must print, computed apart from it: the trajectory in 64 bits, reduced to
// 32 bits and read as signed after every step.
std::string independent_count(int64_t start) {
    int64_t n = start, days = 1;
    while (n > 0) {
        ++days;
        n = n % 2 == 0 ? n / 2 : static_cast<int32_t>(static_cast<uint32_t>(3 * n + 1));
        if (n == 1) {
            n = 0;
            ++days;
        }
    }
    return std::to_string(days);
}

TEST(days32, the_case_table_over_pipes_files_and_a_terminal) {
    harness::expect_table_over_pairings("days32", dos_report::reported_error);
}

TEST(days32, agrees_with_an_independent_count_on_inputs_of_every_kind) {
    const int64_t starts[] = {5,         9,          11,         19,         25,         31,
                              41,        54,         73,         255,        511,        1023,
                              6171,      77031,      106239,     142587,     837799,     8400511,
                              9780657,   21,        715827881,  715827885,  858993459,  999999999,
                              1234567891, 1431655763, 1431655771, 1610612735, 1789569707, 2147483645};
    for (int64_t start : starts) {
        run_options options;
        options.stdin_bytes = std::to_string(start);
        EXPECT_EQ(harness::run(days32, options).out, independent_count(start)) << start;
    }
    // The table's own rows hold the independent count as well, where they are plain decimal.
    EXPECT_EQ(independent_count(837799), "59");
    EXPECT_EQ(independent_count(1431655767), "11");
    EXPECT_EQ(independent_count(2147483647), "4");
}

TEST(days32, a_typed_line_is_read_without_waiting_for_more) {
    run_options options;
    options.input = input_kind::terminal;  // stays open: a read past the line would wait
    options.stdin_bytes = "27\n";
    options.timeout_ms = 5000;
    auto result = harness::run(days32, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "113");
}

TEST(days32, the_report_line_and_its_place) {
    const struct {
        const char* input;
        int error;
    } table[] = {{"abc", 106}, {"12abc", 106}, {"2147483648", 106}, {"$100000000", 106}, {"+", 106}};
    std::string place;
    for (const auto& row : table) {
        run_options options;
        options.stdin_bytes = row.input;
        auto result = harness::run(days32, options);
        auto report = dos_report::find(result.out);
        EXPECT_EQ(report.error, row.error) << harness::escaped(result.out);
        EXPECT_EQ(report.before, "");
        EXPECT_EQ(result.status, row.error);
        // Every one is raised by the check after the read: the same place.
        if (place.empty()) place = report.place;
        EXPECT_EQ(report.place, place) << row.input;
    }
    if (harness::have_tool("nm")) {
        run_options options;
        options.stdin_bytes = "abc";
        EXPECT_TRUE(dos_report::in_main_body(days32, dos_report::find(harness::run(days32, options).out)));
    }
}

// Each statement has its own check: invalid input ends the run at the check right after the read.
// Without that check the run would still end with 106, one check later, at the check after the
// write, which is where a failing character device ends it; so the two places must differ.
TEST(days32, invalid_input_is_reported_at_the_check_after_the_read_not_after_the_write) {
    REQUIRE_TOOL("strace");
    run_options invalid;
    invalid.stdin_bytes = "abc";
    auto at_read = dos_report::find(harness::run(days32, invalid).out);
    ASSERT_EQ(at_read.error, 106);
    // /dev/full takes no report either: strace shows the report line that the layer tried.
    auto trace = harness::trace_writes(days32, "27", output_kind::full_device);
    REQUIRE_TRACED(trace);
    ASSERT_FALSE(trace.writes.empty());
    auto at_write = dos_report::find(trace.writes.back().bytes);
    ASSERT_EQ(at_write.error, 160) << harness::escaped(trace.writes.back().bytes);
    EXPECT_NE(at_read.place, at_write.place);
}

TEST(days32, the_count_reaches_a_file_at_exit_and_a_character_device_at_the_statement_end) {
    REQUIRE_TOOL("strace");
    for (auto output : {output_kind::file, output_kind::pipe, output_kind::terminal, output_kind::null_device}) {
        auto trace = harness::trace_writes(days32, "27", output);
        REQUIRE_TRACED(trace);
        ASSERT_EQ(trace.writes.size(), 1u);
        EXPECT_EQ(trace.writes[0].fd, 1);
        EXPECT_EQ(trace.writes[0].bytes, "113");
        // On a character device the write comes before the exit path, right after the statement:
        // nothing but the exit follows it.
        EXPECT_EQ(trace.calls.back().name, "exit_group");
    }
}

TEST(days32, standard_input_is_read_only_as_far_as_needed) {
    REQUIRE_TOOL("strace");
    const struct {
        const char* name;
        std::string input;
        int reads;           // of standard input
        int terminal_tests;  // made only when a fill ends in LF, and then once
    } table[] = {
        {"the blank after the number ends it", "27 abc", 1, 0},
        {"the end of the input ends it", "27", 2, 0},
        {"a fill that ends in LF", "27\n", 1, 1},
        {"two fills that end in LF", std::string(128, '\n') + "27\n", 2, 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        run_options options;
        options.stdin_bytes = row.input;
        auto trace = harness::trace_run(days32, options);
        REQUIRE_TRACED(trace);
        int reads = 0, terminal_tests = 0;
        for (const auto& call : trace.calls) {
            if (call.name == "read" && call.fd == 0) ++reads;
            if (call.line.find("ioctl(0, TCGETS") == 0) ++terminal_tests;
        }
        EXPECT_EQ(reads, row.reads);
        EXPECT_EQ(terminal_tests, row.terminal_tests);
        EXPECT_EQ(trace.result.out, "113");
    }
}

}  // namespace
