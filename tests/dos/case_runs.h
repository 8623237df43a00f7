// A DOS-style program's case table run on the stream pairings that its output depends on: a pipe
// and a file write only whole buffers before the exit, a terminal gets each statement at its end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/run_program.h"

namespace dos_cases {

// Runs the program on input over each pairing and expects exactly output and status 0.
inline void expect_output_everywhere(const std::string& program, const std::string& input,
                                     const std::string& output) {
    const struct {
        const char* name;
        harness::input_kind input;
        harness::output_kind output;
    } pairings[] = {
        {"pipe to pipe", harness::input_kind::bytes, harness::output_kind::pipe},
        {"file to file", harness::input_kind::file, harness::output_kind::file},
        {"file to terminal", harness::input_kind::file, harness::output_kind::terminal},
    };
    for (const auto& pairing : pairings) {
        SCOPED_TRACE(std::string(pairing.name) + ", input \"" + harness::escaped(input) + "\"");
        harness::run_options options;
        options.input = pairing.input;
        options.output = pairing.output;
        options.stdin_bytes = input;
        auto result = harness::run(program, options);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(output));
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace dos_cases
