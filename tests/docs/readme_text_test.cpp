// The README as every download carries it: the DOS zip's copy is code page 437 with CR LF, read
// on an 80-column screen, so each line keeps within 79 columns and every character is one that
// code page 437 has.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/harness/command.h"
#include "tests/harness/run_program.h"

namespace {

const std::string readme = DAYSTEP_SOURCE_DIR "/README.md";

// Characters, not bytes: a UTF-8 continuation byte starts none.
size_t columns(const std::string& line) {
    size_t count = 0;
    for (unsigned char c : line) count += (c & 0xC0) != 0x80;
    return count;
}

TEST(readme_text, keeps_every_line_within_79_columns_and_has_no_tab) {
    std::ifstream file(readme);
    ASSERT_TRUE(file.good());
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        EXPECT_LE(columns(line), 79u) << "line " << number << ": " << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << number;
    }
}

TEST(readme_text, has_only_characters_of_code_page_437) {
    REQUIRE_TOOL("iconv");
    auto converted = harness::run_command({"iconv", "-f", "UTF-8", "-t", "CP437", readme});
    EXPECT_EQ(converted.status, 0) << "a character that code page 437 lacks";
}

}  // namespace
