// ntable with no controlling terminal: whatever standard input and output are, the program ends
// at start-up with run-time error 152 and its report on standard output, at once: it never waits
// and never reads standard input.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/dos_report.h"
#include "tests/harness/run_program.h"

namespace {

using harness::input_kind;
using harness::output_kind;

const std::string ntable = harness::program_path("ntable");

// The harness starts every program in a session of its own, and a terminal only where one is
// asked for, so these runs have no controlling terminal.
TEST(ntable_no_terminal, ends_with_error_152_at_the_first_statement) {
    const struct {
        const char* name;
        input_kind input;
        output_kind output;
    } table[] = {
        {"a number through a closed pipe", input_kind::bytes, output_kind::pipe},
        {"a pipe that stays open", input_kind::open_pipe, output_kind::pipe},
        {"a file, to a file", input_kind::file, output_kind::file},
        {"closed standard input", input_kind::closed, output_kind::pipe},
    };
    std::string first_place;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        harness::run_options options;
        options.input = row.input;
        options.output = row.output;
        options.stdin_bytes = "7\r\n";
        auto result = harness::run(ntable, options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 152);
        auto report = dos_report::find(result.out);
        EXPECT_EQ(report.error, 152) << harness::escaped(result.out);
        EXPECT_EQ(report.before, "");
        EXPECT_EQ(result.err, "");
        if (first_place.empty()) first_place = report.place;
        EXPECT_EQ(report.place, first_place);
    }
}

TEST(ntable_no_terminal, the_place_is_in_the_main_body) {
    REQUIRE_TOOL("nm");
    auto report = dos_report::find(harness::run(ntable).out);
    ASSERT_EQ(report.error, 152);
    EXPECT_TRUE(dos_report::in_main_body(ntable, report)) << report.place;
}

}  // namespace
