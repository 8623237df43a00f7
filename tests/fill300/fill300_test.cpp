// fill300 run for real: its two outputs byte for byte, the threshold, the number syntax that
// matters, and when the items reach the system.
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

const std::string fill300 = harness::program_path("fill300");

// The 300 items, each a blank and an entry.
std::vector<std::string> items(bool filled) {
    std::vector<std::string> all;
    for (int j = 1; j <= 300; ++j) all.push_back(" " + std::to_string(filled && j % 2 == 1 ? (j + 1) / 2 : 0));
    return all;
}

std::string text(bool filled) {
    std::string bytes;
    for (const auto& item : items(filled)) bytes += item;
    return bytes;
}

TEST(fill300, the_two_outputs) {
    const std::string filled = text(true), zeros = text(false);
    ASSERT_EQ(filled.size(), 792u);
    ASSERT_EQ(zeros.size(), 600u);
    EXPECT_EQ(filled.substr(0, 10), " 1 0 2 0 3");
    EXPECT_EQ(filled.substr(filled.size() - 6), " 150 0");
}

TEST(fill300, the_case_table_over_pipes_files_and_a_terminal) {
    // The table's bytes are one of the two outputs built here from the rule.
    for (const auto& row : harness::load_cases("fill300")) {
        if (row.reported_error == 0)
            EXPECT_TRUE(row.output == text(true) || row.output == text(false)) << harness::escaped(row.input);
    }
    harness::expect_table_over_pairings("fill300", dos_report::reported_error);
}

std::vector<std::string> blocks(const std::string& bytes, size_t size) {
    std::vector<std::string> all;
    for (size_t at = 0; at < bytes.size(); at += size) all.push_back(bytes.substr(at, size));
    return all;
}

TEST(fill300, a_file_gets_blocks_of_128_and_the_rest_at_exit) {
    REQUIRE_TOOL("strace");
    for (bool filled : {true, false}) {
        auto trace = harness::trace_writes(fill300, filled ? "301" : "300", output_kind::file);
        REQUIRE_TRACED(trace);
        std::vector<std::string> writes;
        for (const auto& call : trace.writes) writes.push_back(call.bytes);
        // 6 x 128 + 24, or 4 x 128 + 88.
        EXPECT_EQ(writes, blocks(text(filled), 128));
        EXPECT_EQ(writes.size(), filled ? 7u : 5u);
    }
}

TEST(fill300, a_character_device_gets_each_item_at_its_statement_end) {
    REQUIRE_TOOL("strace");
    for (auto output : {output_kind::terminal, output_kind::null_device}) {
        auto trace = harness::trace_writes(fill300, "301", output);
        REQUIRE_TRACED(trace);
        std::vector<std::string> writes;
        for (const auto& call : trace.writes) writes.push_back(call.bytes);
        EXPECT_EQ(writes, items(true));
    }
}

// A pipe whose reader goes away: the first block of 128 fails, and no later item is written.
TEST(fill300, a_failed_write_ends_the_run_at_that_statement) {
    REQUIRE_TOOL("strace");
    auto trace = harness::trace_writes(fill300, "301", output_kind::broken_pipe);
    REQUIRE_TRACED(trace);
    ASSERT_EQ(trace.writes.size(), 2u);  // the block, then the report, which fails too
    EXPECT_EQ(trace.writes[0].bytes, text(true).substr(0, 128));
    EXPECT_EQ(dos_report::find(trace.writes[1].bytes).error, 101);
    EXPECT_EQ(trace.result.status, 101);
}

}  // namespace
