// The number syntax of the DOS-style layer in both read forms, through fixture programs that read
// one number and show the value, the pending I/O result and every byte left unread: the read
// form (end_statement) leaves the rest of the line unread, the line form (end_read_line) skips it
// with its CR LF.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/run_program.h"

namespace {

using harness::input_kind;
using harness::run_options;

const std::string read_form = harness::fixture_path("dos_read_form_echo");
const std::string line_form = harness::fixture_path("dos_line_form_echo");

struct syntax_case {
    std::string input;
    std::string read;       // "VALUE IO_RESULT"
    std::string read_rest;  // unread after the read form
    std::string line_rest;  // unread after the line form
};

std::string zeros(size_t count) { return std::string(count, '0'); }

const syntax_case cases[] = {
    {"27\r\n", "27 0", "\r\n", ""},
    {"\r\n\r\n \t-5\r\nnext", "-5 0", "\r\nnext", "next"},
    {"+27", "27 0", "", ""},
    {"-0", "0 0", "", ""},
    {"007", "7 0", "", ""},
    {"$1B", "27 0", "", ""},
    {"$1b", "27 0", "", ""},
    {"-$1", "-1 0", "", ""},
    {"$FFFFFFFF", "-1 0", "", ""},
    {"$80000000", "-2147483648 0", "", ""},
    {"-$80000000", "-2147483648 0", "", ""},
    {"$7FFF", "32767 0", "", ""},
    {"$8000", "32768 0", "", ""},
    {"2147483647", "2147483647 0", "", ""},
    {"2147483648", "0 106", "", ""},
    {"-2147483648", "-2147483648 0", "", ""},
    {"-2147483649", "0 106", "", ""},
    {"4294967296", "0 106", "", ""},
    {"$100000000", "0 106", "", ""},
    {zeros(30) + "42", "42 0", "", ""},
    {zeros(31) + "42\r\n", "4 0", "2\r\n", ""},      // cut after 32 bytes
    {"1" + zeros(32), "0 106", "0", "0"},            // the cut text is too large
    {"-" + zeros(31) + "5 x", "0 0", "5 x", ""},
    {"12 34\r\n56", "12 0", " 34\r\n56", "56"},
    {"12abc rest\r\nnext", "0 106", " rest\r\nnext", " rest\r\nnext"},  // no skip after an error
    {"abc", "0 106", "", ""},
    {"1e3", "0 106", "", ""},
    {"3.0", "0 106", "", ""},
    {"0x1F", "0 106", "", ""},
    {"1,5", "0 106", "", ""},
    {"+", "0 106", "", ""},
    {"-", "0 106", "", ""},
    {"$", "0 106", "", ""},
    {"-$", "0 106", "", ""},
    {"+-5", "0 106", "", ""},
    {"--5", "0 106", "", ""},
    {"\xFF", "0 106", "", ""},                        // bytes above 127 belong to the text
    {"", "0 0", "", ""},
    {" \t\r\n \n\r\n", "0 0", "", ""},
    {"\x1A", "0 0", "\x1A", "\x1A"},                  // Ctrl-Z stays unread
    {"\x1A" "5\r\n", "0 0", "\x1A" "5\r\n", "\x1A" "5\r\n"},
    {"  27\x1A" "5", "27 0", "\x1A" "5", "\x1A" "5"},
    {"\x01\x1F" "7", "7 0", "", ""},                  // every other control byte is a blank
    {"27", "27 0", "", ""},
    {"12\n34\r\n5", "12 0", "\n34\r\n5", "5"},       // an LF alone is no line end
    {"12\r\r\n5", "12 0", "\r\r\n5", "\r\n5"},       // a CR alone is one
    {"40000 70000", "40000 0", " 70000", ""},
};

std::string shown(const std::string& program, const run_options& options) {
    auto result = harness::run(program, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    return harness::escaped(result.out);
}

TEST(dos_number_syntax, each_text_in_both_read_forms) {
    for (const auto& row : cases) {
        SCOPED_TRACE("input \"" + harness::escaped(row.input) + "\"");
        run_options options;
        options.stdin_bytes = row.input;
        EXPECT_EQ(shown(read_form, options), harness::escaped(row.read + "|" + row.read_rest));
        EXPECT_EQ(shown(line_form, options), harness::escaped(row.read + "|" + row.line_rest));
    }
}

// The same text split across many reads gives the same value and leaves the same rest; the LF of
// a line end that comes only with the next read is still skipped.
TEST(dos_number_syntax, a_number_and_its_line_end_split_across_reads) {
    run_options options;
    options.stdin_bytes = "  -21";
    options.chunks = {{"4748", 20}, {"3648 rest\r", 20}, {"\nnext", 20}};
    EXPECT_EQ(shown(read_form, options), harness::escaped("-2147483648 0| rest\r\nnext"));
    EXPECT_EQ(shown(line_form, options), "-2147483648 0|next");
}

// A typed line reaches the program with CR LF, as the console delivers it: here the line ends,
// and Ctrl-D then ends the input.
TEST(dos_number_syntax, a_typed_line_arrives_with_cr_lf) {
    const struct {
        const char* name;
        std::string typed;
        std::string read;  // what the read form shows
        std::string line;  // what the line form shows
    } table[] = {
        {"a short line", "27\n\x04", "27 0|\r\n", "27 0|"},
        {"two lines", "27 x\n5\n\x04", "27 0| x\r\n5\r\n", "27 0|5\r\n"},
        // 127 bytes and the LF: the CR takes the 128th place, the LF comes with the next fill.
        {"a line of 128 bytes", "27" + std::string(125, ' ') + "\n5\n\x04",
         "27 0|" + std::string(125, ' ') + "\r\n5\r\n", "27 0|5\r\n"},
        {"an empty line first", "\n-5\n\x04", "-5 0|\r\n", "-5 0|"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        run_options options;
        options.input = input_kind::terminal;
        options.stdin_bytes = row.typed;
        EXPECT_EQ(shown(read_form, options), harness::escaped(row.read));
        EXPECT_EQ(shown(line_form, options), harness::escaped(row.line));
    }
}

}  // namespace
