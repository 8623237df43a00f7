// A DOS-style program's case table (tests/<program>/cases.tsv) run on the stream pairings that its
// output depends on: a pipe and a file write only whole buffers before the exit, a terminal gets
// each statement at its end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/dos/report.h"
#include "tests/harness/case_table.h"
#include "tests/harness/run_program.h"

namespace dos_cases {

// One run held to its row: the exit status, the exact bytes or the row's report line and nothing
// before it, and nothing on standard error.
inline void expect_row(const harness::case_row& expected, const harness::run_result& result) {
    EXPECT_EQ(result.status, expected.status);
    if (expected.reported_error != 0) {
        const dos_report::report found = dos_report::find(result.out);
        EXPECT_EQ(found.error, expected.reported_error) << harness::escaped(result.out);
        EXPECT_EQ(found.before, "");
    } else {
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(expected.output));
    }
    EXPECT_EQ(result.err, "");
}

// Runs every row of the program's table over each pairing.
inline void expect_table_everywhere(const std::string& program_name) {
    const std::string program = harness::program_path(program_name);
    const struct {
        const char* name;
        harness::input_kind input;
        harness::output_kind output;
    } pairings[] = {
        {"pipe to pipe", harness::input_kind::bytes, harness::output_kind::pipe},
        {"file to file", harness::input_kind::file, harness::output_kind::file},
        {"file to terminal", harness::input_kind::file, harness::output_kind::terminal},
    };
    for (const auto& row : harness::load_cases(program_name)) {
        for (const auto& pairing : pairings) {
            SCOPED_TRACE(std::string(pairing.name) + ", input \"" + harness::escaped(row.input) + "\"");
            harness::run_options options;
            options.input = pairing.input;
            options.output = pairing.output;
            options.stdin_bytes = row.input;
            expect_row(row, harness::run(program, options));
        }
    }
}

}  // namespace dos_cases
