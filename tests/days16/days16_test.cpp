// days16 run for real: its cases over pipes, files and a terminal, the line form, and when the
// count reaches the system.
#include <gtest/gtest.h>

#include <string>

#include "tests/dos/case_runs.h"
#include "tests/harness/run_program.h"
#include "tests/harness/syscalls.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;

const std::string days16 = harness::program_path("days16");

struct day_case {
    std::string input;
    std::string count;  // printed with CR LF after it
};

const day_case cases[] = {
    {"0", "2"},
    {"1", "2"},
    {"2", "3"},
    {"3", "9"},
    {"7", "18"},
    {"12 abc", "11"},
    {"27", "113"},
    {"446", "73"},
    {"447", "30000"},
    {"32767", "30000"},
    {"21845", "3"},
    {"-21845", "4"},
    {"28991", "228"},
    {"-1", "30000"},
    {"-5", "30000"},
    {"-17", "30000"},
    {"-32768", "30000"},
    {"40000", "30000"},
    {"65536", "2"},
    {"65539", "9"},
    {"", "2"},
    // Inputs of our own.
    {"-65535", "2"},             // low 16 bits: 1
    {"131075", "9"},             // 2^17 + 3: low 16 bits 3
    {"-65533", "9"},             // low 16 bits 3
    {"$FFFF0003", "9"},          // the bit pattern, then its low 16 bits
    {"$7FFF", "30000"},
    {"$8000", "30000"},          // -32768
    {"2147483647", "30000"},     // low 16 bits -1
    {"-2147483648", "2"},        // low 16 bits 0
    {"-6", "30000"},             // -6, -3, -8, -4, -2, -1: the cycle of -1
    {"-7", "30000"},             // odd: -20, -10, -5: the cycle of -5
    {"13121", "30000"},          // its successor wraps to -26172 at once
    {"27\r\n", "113"},
    {"27 x\r\n99\r\n", "113"},   // the line form: the rest of the line is skipped, nothing more read
    {"\r\n \r\n\t445\r\n", "73"},
    {"\x1A" "27", "2"},          // Ctrl-Z before the number: 0
};

TEST(days16, the_case_table_over_pipes_files_and_a_terminal) {
    for (const auto& row : cases) dos_cases::expect_output_everywhere(days16, row.input, row.count + "\r\n");
}

// The line form ends at the CR LF of the number's line: the program never waits for more input
// on an open pipe or a terminal, even when the LF of a typed line comes only with a second fill.
TEST(days16, the_line_skip_ends_at_the_line_end_without_waiting_for_more) {
    const struct {
        const char* name;
        input_kind input;
        std::string bytes;
    } table[] = {
        {"an open pipe", input_kind::open_pipe, "27 rest\r\n"},
        {"a typed line", input_kind::terminal, "27 rest\n"},
        {"a typed line of 128 bytes", input_kind::terminal, "27" + std::string(125, ' ') + "\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        run_options options;
        options.input = row.input;
        options.stdin_bytes = row.bytes;
        options.timeout_ms = 5000;
        auto result = harness::run(days16, options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(harness::escaped(result.out), "113\\r\\n");
    }
}

TEST(days16, the_count_reaches_a_file_at_exit_and_a_character_device_at_the_line_end) {
    REQUIRE_TOOL("strace");
    for (auto output : {output_kind::file, output_kind::terminal}) {
        auto trace = harness::trace_writes(days16, "447", output);
        if (!trace.traced) GTEST_SKIP() << "SKIPPED: tracing is refused here";
        ASSERT_EQ(trace.writes.size(), 1u);
        EXPECT_EQ(trace.writes[0].fd, 1);
        EXPECT_EQ(trace.writes[0].bytes, "30000\r\n");
    }
}

}  // namespace
