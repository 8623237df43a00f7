// ntable's screen layer with the system side of the BIOS text screen, the BIOS itself left out: a
// test-only build of the program (ntable_on_text_page, see text_page_side.cpp) draws with the BIOS
// drawing on a text page in memory and takes the words of interrupt 16h function 00h through
// bios_key. Each case of the shared table (screens.tsv) must leave the same screen as on the
// terminal, every cell in the attribute found under the cursor at start-up.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/run_program.h"
#include "tests/ntable/screen_table.h"

namespace {

using ntable_tests::table_key;

// The fixture's mark of Ctrl-Break among the key words; no word of a key is 0FFFFh.
constexpr uint16_t break_mark = 0xFFFF;

// The key words on standard input, as the fixture takes them: hexadecimal, "!" for Ctrl-Break.
std::string key_words(const std::vector<table_key>& keys) {
    std::ostringstream words;
    words << std::hex;
    for (uint16_t word : ntable_tests::bios_words(keys, break_mark)) {
        if (word == break_mark) {
            words << "! ";
        } else {
            words << word << ' ';
        }
    }
    return words.str();
}

struct dumped_page {
    std::vector<std::string> rows;
    std::string tail;  // the cursor, the cells in other attributes, the faults
};

dumped_page read_dump(const std::string& err) {
    dumped_page dump;
    std::istringstream lines(err);
    std::string line;
    for (int row = 0; row < 25 && std::getline(lines, line); ++row) dump.rows.push_back(line);
    for (; std::getline(lines, line);) dump.tail += line + "\n";
    return dump;
}

std::string shown(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += "|" + row + "|\n";
    return text;
}

TEST(ntable_text_page, the_screens_of_the_shared_table) {
    for (const auto& row : ntable_tests::screen_table()) {
        SCOPED_TRACE(row.name);
        harness::run_options options;
        options.stdin_bytes = key_words(row.keys);
        harness::run_result result = harness::run(harness::test_build_path("ntable_on_text_page"), options);
        EXPECT_EQ(result.status, row.status);
        dumped_page dump = read_dump(result.err);
        ASSERT_EQ(dump.rows.size(), 25u) << result.err;
        // On DOS a report goes through DOS to the console, at the cursor: the start of the row
        // below the typed line. Here it reaches standard output; it is put where DOS shows it.
        int cursor_row = row.row;
        if (!result.out.empty()) {
            ASSERT_EQ(result.out.substr(result.out.size() - 2), "\r\n");
            EXPECT_EQ(dump.rows[static_cast<size_t>(row.row - 2)], "") << "the report's row before the report";
            dump.rows[static_cast<size_t>(row.row - 2)] = result.out.substr(0, result.out.size() - 2);
            --cursor_row;
        }
        std::vector<std::string> expected = row.rows;
        expected.resize(25);
        for (size_t i = 0; i < expected.size(); ++i)
            if (ntable_tests::row_matches(expected[i], dump.rows[i])) expected[i] = dump.rows[i];
        EXPECT_EQ(shown(dump.rows), shown(expected));
        EXPECT_EQ(dump.tail, "cursor " + std::to_string(cursor_row) + "," + std::to_string(row.column) +
                                 "\nother attributes 0\nfaults 0\n");
    }
}

}  // namespace
