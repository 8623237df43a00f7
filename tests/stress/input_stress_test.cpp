// The programs that read standard input, under input that comes in a trickle: one byte per
// write, and descriptors left non-blocking.
#include <gtest/gtest.h>

#include <string>

#include "tests/stress/stressed_programs.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;
using stress::stressed_program;

class input_stress : public ::testing::TestWithParam<stressed_program> {};

TEST_P(input_stress, one_byte_per_write_reads_the_same_number) {
    const stressed_program& program = GetParam();
    const std::string text = "\r\n \t" + program.number + "\r\n";
    // On a pipe that stays open the program must end without waiting for the input's end: the
    // CR after the number ends it.
    for (auto kind : {input_kind::bytes, input_kind::open_pipe}) {
        SCOPED_TRACE(kind == input_kind::bytes ? "pipe closed after the input" : "pipe left open");
        run_options options;
        options.input = kind;
        for (char byte : text) options.chunks.push_back({std::string(1, byte), 3});
        auto result = harness::run(stress::path_of(program), options);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(program.answer));
    }
}

TEST_P(input_stress, descriptors_left_non_blocking_are_waited_on) {
    const stressed_program& program = GetParam();
    for (auto output : {output_kind::pipe, output_kind::terminal}) {
        SCOPED_TRACE(output == output_kind::pipe ? "output a pipe" : "output a terminal");
        run_options options;
        options.nonblocking = true;
        options.input = input_kind::open_pipe;
        options.output = output;
        // Each part comes 20 ms after the one before, so reads find the pipe empty (EAGAIN).
        options.chunks = {{"  ", 20}, {program.number.substr(0, 1), 20},
                          {program.number.substr(1) + "\r\n", 20}};
        auto result = harness::run(stress::path_of(program), options);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(program.answer));
        EXPECT_EQ(result.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(readers, input_stress, ::testing::ValuesIn(stress::stressed(true)),
                         [](const auto& info) { return stress::test_name(info.param); });

}  // namespace
