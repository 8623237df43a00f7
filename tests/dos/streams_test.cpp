// The DOS-style layer's streams, in process, through memory-backed transfer operations: filling
// only when a byte is needed, the line skip across fills, failed fills, the output buffer at its
// edge, field widths and failed hand-overs; and the end of input kept, on a real terminal.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "console/dos/console.h"
#include "console/dos/layer_state.h"
#include "tests/dos/memory_input.h"
#include "tests/harness/run_program.h"

namespace {

using namespace dos;

// Input fills scripted per test: bytes, or a failing read with its error number; after the
// script, the end of the input.
using memory::fill;
memory::scripted_fills script;

// Output handed over, one string per call; a call fails with failure while it is set.
std::vector<std::string> handed_over;
uint16_t failure;

uint16_t recording_write(text_stream& stream) {
    if (failure == 0) handed_over.emplace_back(reinterpret_cast<const char*>(stream.buffer), stream.position);
    stream.position = 0;
    return failure;
}

std::string unread(const text_stream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.buffer) + stream.position,
                       stream.end - stream.position);
}

std::string waiting(const text_stream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}

class dos_streams : public ::testing::Test {
protected:
    void SetUp() override {
        script.restart({});
        dos_memory::open_input(script);
        memset(&output, 0, sizeof output);
        output.mode = stream_mode::output;
        output.handle = 1;
        output.transfer = recording_write;
        handed_over.clear();
        failure = 0;
    }
};

TEST_F(dos_streams, numbers_read_across_fills_and_failed_fills) {
    const struct {
        const char* name;
        std::vector<fill> script;
        int32_t value;
        uint16_t result;
        size_t fills_taken;  // fill calls, the one that finds the end included
    } table[] = {
        {"a number split over three fills", {{"  -21"}, {"474836"}, {"48 "}}, INT32_MIN, 0, 3},
        {"blank lines over two fills", {{"\r\n\r\n"}, {" \t-5\r\n"}}, -5, 0, 2},
        {"text ended by the end of the input", {{"27"}}, 27, 0, 2},
        // The 32nd byte ends the text: the next fill is not asked for.
        {"a 32-byte text at the end of a fill", {{std::string(31, '0') + "9"}, {"1"}}, 9, 0, 1},
        {"a failed first fill", {{"", 6}}, 0, 6, 1},
        {"blanks, then a failed fill", {{"  \r\n"}, {"", 161}}, 0, 161, 2},
        // The read's own failure is the result, not the 106 of the incomplete text.
        {"a failed fill within the text", {{"12a"}, {"", 162}}, 0, 162, 2},
        {"a whole number, then a failed fill", {{" 27"}, {"", 5}}, 0, 5, 2},
        {"an invalid text over two fills", {{"12"}, {"x4 "}}, 0, 106, 2},
    };
    for (const auto& row : table) {
        SetUp();
        script.restart(row.script);
        EXPECT_EQ(read_number(input), row.value) << row.name;
        EXPECT_EQ(io_result, row.result) << row.name;
        EXPECT_EQ(dos_memory::fills.calls, row.fills_taken) << row.name;
        EXPECT_FALSE(dos_memory::fills.ahead_of_need) << row.name;
    }
}

TEST_F(dos_streams, nothing_is_read_or_skipped_while_a_result_is_pending) {
    script.restart({{"27\r\n"}});
    io_result = 101;
    EXPECT_EQ(read_number(input), 0);
    end_read_line(input);
    EXPECT_EQ(dos_memory::fills.calls, 0u);
    EXPECT_EQ(io_result, 101);
}

// A terminal's fill delivers nothing once per end-of-file key, and a line typed after it would
// come with the next read: once met, the end is kept, with no read call, and the line stays typed.
TEST_F(dos_streams, on_a_terminal_the_end_of_input_is_kept_once_met) {
    // The end-of-file key, a line, and the key again: a layer that read on would take the line,
    // and find the end after it, so that no case waits.
    harness::terminal_pair terminal = harness::open_typed_terminal("\x04" "5\n" "\x04");
    input.handle = static_cast<uint16_t>(terminal.slave);
    open_handle(input);
    EXPECT_EQ(read_number(input), 0);
    EXPECT_EQ(read_number(input), 0);
    end_read_line(input);
    EXPECT_EQ(io_result, 0);
    EXPECT_EQ(harness::escaped(harness::take_typed_rest(terminal)), "5\\n");
}

TEST_F(dos_streams, the_line_skip) {
    const struct {
        const char* name;
        std::vector<fill> script;
        std::string left;  // the unread rest of the current fill afterwards
        size_t fills_taken;  // fill calls, the one that finds the end included
    } table[] = {
        {"up to the CR LF", {{"abc\r\nnext"}}, "next", 1},
        {"the LF comes with the next fill", {{"abc\r"}, {"\nnext"}}, "next", 2},
        {"a CR followed by another byte in the next fill", {{"abc\r"}, {"next"}}, "next", 2},
        {"an LF alone ends nothing", {{"a\nb\r\nc"}}, "c", 1},
        {"a CR alone ends the line", {{"a\rb\r\n"}}, "b\r\n", 1},
        {"a Ctrl-Z stays unread", {{"ab\x1A" "c\r\n"}}, "\x1A" "c\r\n", 1},
        {"the end of the input", {{"abc"}}, "", 2},
    };
    for (const auto& row : table) {
        SetUp();
        script.restart(row.script);
        end_read_line(input);
        EXPECT_EQ(unread(input), row.left) << row.name;
        EXPECT_EQ(dos_memory::fills.calls, row.fills_taken) << row.name;
        EXPECT_FALSE(dos_memory::fills.ahead_of_need) << row.name;
        EXPECT_EQ(io_result, 0) << row.name;
    }
}

TEST_F(dos_streams, a_failed_fill_ends_the_line_skip_with_its_result) {
    script.restart({{"abc\r"}, {"", 162}});
    end_read_line(input);
    EXPECT_EQ(io_result, 162);
}

TEST_F(dos_streams, field_widths) {
    static const uint8_t text[] = "abc";
    const struct {
        const char* name;
        void (*item)();
        const char* bytes;
    } table[] = {
        {"number 0", [] { write_number(output, 0, 0); }, "0"},
        {"number 42", [] { write_number(output, 42, 0); }, "42"},
        {"number -7", [] { write_number(output, -7, 0); }, "-7"},
        {"smallest number", [] { write_number(output, INT32_MIN, 0); }, "-2147483648"},
        {"largest number", [] { write_number(output, INT32_MAX, 0); }, "2147483647"},
        {"42 in width 5", [] { write_number(output, 42, 5); }, "   42"},
        {"-7 in width 3", [] { write_number(output, -7, 3); }, " -7"},
        {"123456 in width 5", [] { write_number(output, 123456, 5); }, "123456"},
        {"42 in width 2", [] { write_number(output, 42, 2); }, "42"},
        {"42 in width -5", [] { write_number(output, 42, -5); }, "42"},
        {"char", [] { write_char(output, 'x', 0); }, "x"},
        {"char in width 1", [] { write_char(output, 'x', 1); }, "x"},
        {"char in width 3", [] { write_char(output, 'x', 3); }, "  x"},
        {"char in width -3", [] { write_char(output, 'x', -3); }, "x"},
        {"string", [] { write_string(output, text, 3, 0); }, "abc"},
        {"string in width 5", [] { write_string(output, text, 3, 5); }, "  abc"},
        {"empty string", [] { write_string(output, text, 0, 0); }, ""},
        {"empty string in width 2", [] { write_string(output, text, 0, 2); }, "  "},
        {"line end", [] { end_write_line(output); }, "\r\n"},
        {"end of statement", [] { end_statement(output); }, ""},
    };
    for (const auto& row : table) {
        SetUp();
        row.item();
        EXPECT_EQ(waiting(output), row.bytes) << row.name;
        EXPECT_TRUE(handed_over.empty()) << row.name;
    }
}

TEST_F(dos_streams, the_128th_byte_is_handed_on_within_the_item) {
    write_number(output, 1, 127);
    EXPECT_TRUE(handed_over.empty());
    write_char(output, 'x', 0);  // the 128th byte
    ASSERT_EQ(handed_over.size(), 1u);
    EXPECT_EQ(handed_over[0], std::string(126, ' ') + "1x");
    EXPECT_EQ(output.position, 0);
    // An item of 300 bytes: two hand-overs inside it, 44 bytes left waiting.
    write_number(output, 7, 300);
    ASSERT_EQ(handed_over.size(), 3u);
    EXPECT_EQ(handed_over[2], std::string(128, ' '));
    EXPECT_EQ(waiting(output), std::string(43, ' ') + "7");
}

TEST_F(dos_streams, a_statement_end_calls_only_a_flush_operation_there_is) {
    write_number(output, 113, 0);
    end_statement(output);
    end_write_line(output);
    EXPECT_TRUE(handed_over.empty());
    output.flush = recording_write;
    end_statement(output);
    ASSERT_EQ(handed_over.size(), 1u);
    EXPECT_EQ(handed_over[0], "113\r\n");
    write_char(output, 'a', 0);
    end_write_line(output);
    ASSERT_EQ(handed_over.size(), 2u);
    EXPECT_EQ(handed_over[1], "a\r\n");
}

TEST_F(dos_streams, after_a_failed_hand_over_every_item_does_nothing) {
    output.flush = recording_write;
    failure = 160;
    write_number(output, 5, 0);
    end_statement(output);
    EXPECT_EQ(io_result, 160);
    EXPECT_EQ(output.position, 0);
    failure = 0;
    write_number(output, 6, 0);
    write_char(output, 'x', 0);
    end_write_line(output);
    end_statement(output);
    EXPECT_EQ(output.position, 0);
    EXPECT_TRUE(handed_over.empty());
    EXPECT_EQ(io_result, 160);
}

TEST_F(dos_streams, a_failed_hand_over_within_an_item_stops_the_item) {
    failure = 101;
    write_number(output, 1, 200);
    EXPECT_EQ(io_result, 101);
    EXPECT_EQ(output.position, 0);  // the bytes after the failure were not put in the buffer
}

}  // namespace
