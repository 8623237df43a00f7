/*
 * Cuts the README's lines into sections and fenced blocks, and rewrites report text so that tests
 * can compare it. Lines are held without their line feed, which joined puts back. Where
 * says_places_vary holds, callers pass both expected and actual output through
 * with_places_as_forms.
 */
#include "tests/docs/document_text.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace docs_tests {

std::vector<std::string> readme_lines() {
    std::ifstream file(DAYSTEP_SOURCE_DIR "/README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> readme_section(const std::vector<std::string>& lines, const std::string& heading) {
    std::vector<std::string> body;
    bool inside = false;
    for (const auto& line : lines) {
        if (line.rfind("## ", 0) == 0) {
            // A "### " line does not start with "## ", so subsections stay in the body.
            inside = line == "## " + heading;
            continue;
        }
        if (inside) body.push_back(line);
    }
    return body;
}

std::vector<fenced_block> fenced_blocks(const std::vector<std::string>& lines, const std::string& kind) {
    std::vector<fenced_block> blocks;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "```" + kind) continue;
        blocks.push_back({static_cast<int>(i) + 2, {}});
        // Stops on the closing fence, which the outer loop then skips; an unclosed block runs to
        // the last line.
        for (++i; i < lines.size() && lines[i] != "```"; ++i) blocks.back().lines.push_back(lines[i]);
    }
    return blocks;
}

bool says_places_vary(const std::vector<std::string>& lines) {
    static const std::regex note("places? in a report differs? from one build of the program to another");
    std::string text;
    // Spaces join the lines so that a note wrapped over two of them still matches.
    for (const auto& line : lines) text += line + " ";
    return std::regex_search(std::regex_replace(text, std::regex("\\s+"), " "), note);
}

std::string with_places_as_forms(const std::string& text) {
    static const std::regex one_line("(Runtime error [0-9]+ at )[0-9A-F]{4}:[0-9A-F]{4}\\.");
    static const std::regex four_lines_first("(Runtime error [0-9]+ at )\\$[0-9A-F]{8}$");
    static const std::regex four_lines_place("  \\$[0-9A-F]{8}");
    std::string result;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = std::regex_replace(line, one_line, "$1ssss:oooo.");
        // In a replacement format, $$ gives one literal $.
        line = std::regex_replace(line, four_lines_first, "$1$$PLACE");
        if (std::regex_match(line, four_lines_place)) line = "  $PLACE";
        // eof is set only by a last line without a line feed, so "a\nb" gains none.
        result += line + (lines.eof() ? "" : "\n");
    }
    return result;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

}  // namespace docs_tests
