// What the document tests share: the README's lines, the note that reports' places differ from
// build to build, and output compared with such places as their form.
#pragma once

#include <string>
#include <vector>

namespace docs_tests {

std::vector<std::string> readme_lines();

// The lines of one section of the README, from its "## HEADING" line up to the next "## " line.
std::vector<std::string> readme_section(const std::vector<std::string>& lines, const std::string& heading);

// A fenced block of the README: its lines between the fences, the first of them at first_line
// (counted from 1).
struct fenced_block {
    int first_line;
    std::vector<std::string> lines;
};

// The blocks whose opening fence names the kind given (```console, ```bat).
std::vector<fenced_block> fenced_blocks(const std::vector<std::string>& lines, const std::string& kind);

// Whether the text says that the place in a report differs from one build of the program to
// another, and so an example's places stand for any place of their form.
bool says_places_vary(const std::vector<std::string>& lines);

// The places of the reports in the text replaced by their form: the DOS-style one-line report's
// ssss:oooo and zembra's $ and 8 hexadecimal digits.
std::string with_places_as_forms(const std::string& text);

// The lines, each ended by a line feed.
std::string joined(const std::vector<std::string>& lines);

}  // namespace docs_tests
