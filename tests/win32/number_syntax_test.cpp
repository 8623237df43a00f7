// The number syntax of the Win32-style layer, through a fixture program that reads one number and
// shows the value, the pending I/O result and every byte the read left unread.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/run_program.h"

namespace {

struct syntax_case {
    std::string input;
    std::string shown;  // "VALUE IO_RESULT|REST"
};

std::string zeros(size_t count) { return std::string(count, '0'); }

const syntax_case cases[] = {
    {"27", "27 0|"},
    {"+27", "27 0|"},
    {"00027", "27 0|"},
    {"\n\n  27", "27 0|"},
    {"27 abc", "27 0| abc"},
    {"27\r\nnext", "27 0|\r\nnext"},
    {"27\x1A" "5", "27 0|\x1A" "5"},
    {"12abc", "0 106|"},
    {"1e3", "0 106|"},
    {"12,5", "0 106|"},
    {"$1F", "31 0|"},
    {"x1F", "31 0|"},
    {"X1F", "31 0|"},
    {"0x1F", "31 0|"},
    {"0X1f", "31 0|"},
    {"%11011", "27 0|"},
    {"&33", "27 0|"},
    {"-x10", "-16 0|"},
    {"+$ff", "255 0|"},
    {"$FFFFFFFFFFFFFFFF", "-1 0|"},
    {"$8000000000000000", "-9223372036854775808 0|"},
    {"-$8000000000000000", "-9223372036854775808 0|"},
    {"-$FFFFFFFFFFFFFFFF", "1 0|"},
    {"$10000000000000000", "0 106|"},
    {"%" + std::string(64, '1'), "-1 0|"},
    {"%1" + std::string(64, '0'), "0 106|"},
    {"&1777777777777777777777", "-1 0|"},
    {"&2000000000000000000000", "0 106|"},
    {"1F", "0 106|"},
    {"$", "0 106|"},
    {"0x", "0 106|"},
    {"+", "0 106|"},
    {"-", "0 106|"},
    {"-$", "0 106|"},
    {"$-10", "0 106|"},
    {"+-5", "0 106|"},
    {"00x5", "0 106|"},
    {"0x0x5", "0 106|"},
    {"9223372036854775807", "9223372036854775807 0|"},
    {"9223372036854775808", "0 106|"},
    {"-9223372036854775808", "-9223372036854775808 0|"},
    {"-9223372036854775809", "0 106|"},
    {"18446744073709551616", "0 106|"},
    {"0", "0 0|"},
    {"-0", "0 0|"},
    {"", "0 106|"},
    {" \t\r\n \n", "0 0|"},
    {"\x1A" "27", "0 106|\x1A" "27"},
    {"  \x1A" "5", "0 106|\x1A" "5"},
    {"\x01\x1F" "7", "7 0|"},              // every control byte but 26 is a blank
    {"\xFF", "0 106|"},                     // bytes above 127 belong to the text
    {zeros(254) + "7", "7 0|"},
    {zeros(255) + "7", "0 0|7"},            // cut at 255 characters; the rest stays unread
    {"1" + zeros(300), "0 106|" + zeros(46)},
};

TEST(win32_number_syntax, each_text_reads_as_its_value) {
    for (const auto& row : cases) {
        SCOPED_TRACE("input \"" + harness::escaped(row.input.substr(0, 40)) + "\"");
        harness::run_options options;
        options.stdin_bytes = row.input;
        auto result = harness::run(harness::fixture_path("win32_number_echo"), options);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(row.shown));
    }
}

// The same text split across many reads gives the same value and leaves the same rest.
TEST(win32_number_syntax, a_number_split_across_reads_is_read_whole) {
    harness::run_options options;
    options.stdin_bytes = "  -9223";
    options.chunks = {{"37203", 20}, {"6854775808", 20}, {" rest", 20}};
    auto result = harness::run(harness::fixture_path("win32_number_echo"), options);
    EXPECT_EQ(result.out, "-9223372036854775808 0| rest");
}

}  // namespace
