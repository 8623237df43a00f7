// The glyph table against the printed chart, and the way back from a glyph to its code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/ntable/cp437.h"
#include "tests/ntable/cp437_glyphs.h"

namespace {

std::string utf8_of(uint8_t code) {
    uint8_t bytes[3];
    uint8_t length = screen::encode_utf8(screen::glyph_of(code), bytes);
    return std::string(reinterpret_cast<char*>(bytes), length);
}

// The UTF-8 characters of a text, one string each.
std::vector<std::string> characters_of(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        while (i + length < text.size() && (static_cast<uint8_t>(text[i + length]) & 0xC0) == 0x80) ++length;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

TEST(ntable_cp437, glyphs_are_those_of_the_chart) {
    std::vector<std::string> chart = {" "};
    for (const auto& c : characters_of(cp437_chart::pictures)) chart.push_back(c);
    for (int code = 32; code < 127; ++code) chart.push_back(std::string(1, static_cast<char>(code)));
    chart.push_back(cp437_chart::code_127);
    for (const auto& c : characters_of(cp437_chart::upper_half)) chart.push_back(c);
    ASSERT_EQ(chart.size(), 256u);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(utf8_of(static_cast<uint8_t>(code)), chart[code]) << "code " << code;
}

// A typed glyph comes back as the code that shows it: codes 1 to 255 have a glyph each.
TEST(ntable_cp437, each_glyph_gives_back_its_code) {
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(screen::code_of_glyph(screen::glyph_of(static_cast<uint8_t>(code))), code) << "code " << code;
}

TEST(ntable_cp437, code_points_that_no_code_shows) {
    for (uint32_t code_point : {0x20ACu, 0x0100u, 0x1F600u, 0x0085u, 0x0007u})
        EXPECT_EQ(screen::code_of_glyph(code_point), -1) << std::hex << code_point;
}

}  // namespace
