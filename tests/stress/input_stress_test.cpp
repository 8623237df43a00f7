// The programs that read standard input, under input that comes in a trickle: one byte per
// write, descriptors left non-blocking, and a terminal whose input ends by the end-of-file key.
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
    const std::string text = "\r\n \t" + program.sample.input + "\r\n";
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
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(program.sample.output));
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
        options.chunks = {{"  ", 20}, {program.sample.input.substr(0, 1), 20},
                          {program.sample.input.substr(1) + "\r\n", 20}};
        auto result = harness::run(stress::path_of(program), options);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(program.sample.output));
        EXPECT_EQ(result.err, "");
    }
}

// On a terminal the end-of-file key (Ctrl-D) makes one read deliver nothing, once: a program that
// read again after meeting the end would wait for another. So one Ctrl-D on an empty line ends
// every program, and two after a typed number (the first sends the number, the second is the
// end); the result is the one of the same bytes through a pipe. The keys are typed ahead: a
// program that waited for one more would wait until the harness's timeout.
TEST_P(input_stress, on_a_terminal_the_end_of_file_key_is_needed_once) {
    const stressed_program& program = GetParam();
    constexpr char end_of_file = 4;
    const struct {
        const char* name;
        std::string typed;
        std::string piped;
    } table[] = {
        {"on an empty line", std::string(1, end_of_file), ""},
        {"after a typed number", program.sample.input + std::string(2, end_of_file), program.sample.input},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        run_options piped;
        piped.stdin_bytes = row.piped;
        auto expected = harness::run(stress::path_of(program), piped);
        run_options typed;
        typed.input = input_kind::terminal;
        typed.stdin_bytes = row.typed;
        auto result = harness::run(stress::path_of(program), typed);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, expected.status);
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(expected.out));
        EXPECT_EQ(result.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(readers, input_stress, ::testing::ValuesIn(stress::stressed(true)),
                         [](const auto& info) { return stress::test_name(info.param); });

}  // namespace
