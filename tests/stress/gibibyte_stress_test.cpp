// The programs that read standard input, given a gibibyte of blanks before the number: the answer
// is the same, and so is the program's peak memory, since its buffers are fixed.
//
// Label not-emulated: under an emulator the peak memory seen is the emulator's own, which grows
// with the code it has translated (a gibibyte run takes paths a short one does not), so the ARM
// build's tests leave this out.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "tests/harness/built_programs.h"
#include "tests/stress/stressed_programs.h"

namespace {

using harness::run_options;
using stress::stressed_program;

class gibibyte_stress : public ::testing::TestWithParam<stressed_program> {};

// One mebibyte of blank lines: 62 spaces, a tab, CR LF.
std::string blank_mebibyte() {
    std::string line = std::string(62, ' ') + "\t\r\n";
    std::string block;
    for (int i = 0; i < (1 << 20) / 65; ++i) block += line;
    block.append((1 << 20) - block.size(), ' ');
    return block;
}

// "A few pages": what a run may differ from another in peak resident memory when its buffers are
// fixed (the kernel's accounting of page tables and the stack moves by a page or two).
constexpr long few_pages_kb = 4 * 4;

// A run that reads the number after `blank_mebibytes` of blanks. The number has no blank after
// it, so the program waits for more input, and is looked at while it waits, until the input ends
// half a second later.
harness::run_result read_after_blanks(const stressed_program& program, long blank_mebibytes) {
    run_options options;
    options.chunks = {{blank_mebibyte(), 0, blank_mebibytes}, {program.sample.input, 0}, {"", 500}};
    options.timeout_ms = 10 * 60 * 1000;  // against a hang only: far above any run
    return harness::run(stress::path_of(program), options);
}

TEST_P(gibibyte_stress, a_gibibyte_of_blanks_before_the_number_changes_neither_answer_nor_memory) {
    const stressed_program& program = GetParam();
    auto baseline = read_after_blanks(program, 0);
    ASSERT_EQ(baseline.status, 0);
    ASSERT_EQ(baseline.out, program.sample.output);
    ASSERT_GT(baseline.max_rss_kb, 0) << "the program was never seen while it ran";

    auto result = read_after_blanks(program, 1024);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(harness::escaped(result.out), harness::escaped(program.sample.output));
    EXPECT_EQ(result.err, "");
    RecordProperty("peak_kb_after_the_number_alone", static_cast<int>(baseline.max_rss_kb));
    RecordProperty("peak_kb_after_a_gibibyte", static_cast<int>(result.max_rss_kb));
    // A sanitized program's peak is mostly its sanitizer run-time's, which moves by tens of pages
    // from run to run whatever the input: the program's own memory shows in the normal build.
    if (DAYSTEP_SANITIZED) return;
    // Only the release programs' memory is all their own and fixed: a dynamically linked build's
    // peak holds the loader's and the C library's pages, touched as the run goes.
    REQUIRE_PROGRAMS_WITH_NO_C_LIBRARY();
    EXPECT_LE(labs(result.max_rss_kb - baseline.max_rss_kb), few_pages_kb)
        << "peak resident memory " << result.max_rss_kb << " KiB after a gibibyte, "
        << baseline.max_rss_kb << " KiB after the number alone";
}

INSTANTIATE_TEST_SUITE_P(readers, gibibyte_stress, ::testing::ValuesIn(stress::stressed(true)),
                         [](const auto& info) { return stress::test_name(info.param); });

}  // namespace
