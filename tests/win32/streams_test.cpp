// The Win32-style layer's streams, in process, through memory-backed transfer operations: the
// read-failure results, the output buffer at its edges, field widths and mode errors; and the end
// of input kept, on a real terminal.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "console/win32/layer_state.h"
#include "tests/harness/run_program.h"
#include "tests/win32/memory_input.h"

namespace {

using namespace win32;

// Input fills scripted per test: each is either bytes or a failing read with a system code.
using memory::fill;
memory::scripted_fills script;

// Output handed over, one string per transfer; a transfer fails while fail_writes is set.
std::vector<std::string> handed_over;
bool fail_writes;

void recording_write(text_stream& stream) {
    if (fail_writes) {
        io_result = 101;
    } else {
        handed_over.emplace_back(reinterpret_cast<const char*>(stream.buffer), stream.position);
    }
    stream.position = 0;
}

class streams : public ::testing::Test {
protected:
    void SetUp() override {
        script.restart({});
        win32_memory::open_input(script);
        memset(&output, 0, sizeof output);
        output.mode = stream_mode::output;
        output.transfer = recording_write;
        handed_over.clear();
        fail_writes = false;
    }
};

TEST_F(streams, failed_read_codes_become_console_results) {
    const struct {
        uint32_t system_code;
        uint16_t result;
    } table[] = {{19, 150}, {21, 152}, {30, 161}, {31, 162}, {32, 5}, {145, 5}, {183, 5},
                 {5, 5},    {6, 6},    {18, 18},  {33, 33}, {109, 109}};
    for (const auto& row : table) EXPECT_EQ(read_error_result(row.system_code), row.result) << row.system_code;
}

TEST_F(streams, a_failed_read_ends_the_input_and_its_result_survives_complete_text) {
    const struct {
        const char* name;
        std::vector<fill> script;
        int64_t value;
        uint16_t result;
    } table[] = {
        {"blanks, then a failed read", {{"  \r\n"}, {"", 30}}, 0, 161},
        {"a whole number, then a failed read", {{" 27"}, {"", 31}}, 27, 162},
        {"a failed first read: empty text", {{"", 6}}, 0, 106},
        {"invalid text, then a failed read", {{"12a"}, {"", 5}}, 0, 106},
        {"a number across two fills", {{"  12"}, {"34 "}}, 1234, 0},
    };
    for (const auto& row : table) {
        SetUp();
        script.restart(row.script);
        EXPECT_EQ(read_number(input), row.value) << row.name;
        EXPECT_EQ(io_result, row.result) << row.name;
        EXPECT_FALSE(win32_memory::fills.ahead_of_need) << row.name;
    }
}

// A terminal's fill delivers nothing once per end-of-file key, and a line typed after it would
// come with the next read: once met, the end is kept, with no read call, and the line stays typed.
TEST_F(streams, on_a_terminal_the_end_of_input_is_kept_once_met) {
    // The end-of-file key, a line, and the key again: a layer that read on would take the line,
    // and find the end after it, so that no case waits.
    harness::terminal_pair terminal = harness::open_typed_terminal("\x04" "5\n" "\x04");
    input.handle = terminal.slave;
    for (int fill = 1; fill <= 2; ++fill) {
        fill_from_handle(input);
        EXPECT_EQ(input.end, 0) << "fill " << fill;
    }
    EXPECT_EQ(io_result, 0);
    EXPECT_EQ(harness::escaped(harness::take_typed_rest(terminal)), "5\\n");
}

TEST_F(streams, nothing_is_read_while_a_result_is_pending) {
    script.restart({{"27"}});
    io_result = 101;
    EXPECT_EQ(read_number(input), 0);
    EXPECT_EQ(win32_memory::fills.calls, 0u);
    EXPECT_EQ(io_result, 101);
}

TEST_F(streams, field_widths) {
    const struct {
        int32_t value;
        int32_t width;
        const char* text;
    } table[] = {{113, 0, "113"},      {113, 5, "  113"},  {-5, 0, "-5"},   {-5, 3, " -5"},
                 {0, 0, "0"},          {42, -3, "42"},     {123456, 3, "123456"},
                 {INT32_MIN, 0, "-2147483648"}, {INT32_MAX, 12, "  2147483647"}};
    for (const auto& row : table) {
        SetUp();
        write_number(output, row.value, row.width);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(output.buffer), output.position), row.text);
        EXPECT_TRUE(handed_over.empty());
    }
}

TEST_F(streams, the_buffer_is_written_out_only_when_bytes_do_not_fit) {
    // 256 bytes fit exactly: nothing is handed over yet.
    write_number(output, 1, 256);
    EXPECT_TRUE(handed_over.empty());
    EXPECT_EQ(output.position, 256);
    // One more byte: the full buffer goes out in one transfer, the byte stays.
    write_number(output, 7, 0);
    ASSERT_EQ(handed_over.size(), 1u);
    EXPECT_EQ(handed_over[0].size(), 256u);
    EXPECT_EQ(output.position, 1);
    // An item larger than the buffer fills it, writes it out, and keeps the rest.
    write_number(output, 9, 600);
    ASSERT_EQ(handed_over.size(), 3u);
    EXPECT_EQ(handed_over[1].size(), 256u);
    EXPECT_EQ(handed_over[2].size(), 256u);
    EXPECT_EQ(output.position, 601 - 512);
}

TEST_F(streams, the_line_end_flushes_only_a_stream_with_a_flush_operation) {
    write_number(output, 113, 0);
    end_write_line(output);
    EXPECT_TRUE(handed_over.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(output.buffer), output.position), "113\r\n");

    output.flush = recording_write;
    end_write_line(output);
    ASSERT_EQ(handed_over.size(), 1u);
    EXPECT_EQ(handed_over[0], "113\r\n\r\n");
}

TEST_F(streams, a_failed_transfer_sets_101_and_empties_the_buffer) {
    output.flush = recording_write;
    fail_writes = true;
    write_number(output, 5, 0);
    end_write_line(output);
    EXPECT_EQ(io_result, 101);
    EXPECT_EQ(output.position, 0);
    write_number(output, 6, 0);  // nothing more while the result is pending
    EXPECT_EQ(output.position, 0);
}

TEST_F(streams, operations_on_the_wrong_mode) {
    const struct {
        const char* name;
        void (*operation)();
        uint16_t result;
    } table[] = {
        {"write on input", [] { write_number(input, 1, 0); }, 105},
        {"line end on input", [] { end_write_line(input); }, 105},
        {"read on output", [] { read_number(output); }, 104},
        {"read on a closed stream", [] { input.mode = stream_mode::closed; read_number(input); }, 103},
        {"write on a closed stream", [] { output.mode = stream_mode::closed; write_number(output, 1, 0); }, 103},
    };
    for (const auto& row : table) {
        SetUp();
        row.operation();
        EXPECT_EQ(io_result, row.result) << row.name;
    }
}

}  // namespace
