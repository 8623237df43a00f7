// The manual pages as written, one per program: each renders without a warning, names every exit
// status that the program's tests produce, points to the other five, and says of Windows and DOS
// what the programs that share those builds' behaviour share.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/harness/command.h"
#include "tests/harness/manual_page.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace {

using harness::page_lines;
using harness::page_path;
using harness::section;
namespace fs = std::filesystem;

// The statuses a page's EXIT STATUS section names: every number in the tag line after a .TP.
std::set<int> named_statuses(const std::string& name) {
    std::set<int> statuses;
    auto body = section(page_lines(name), "EXIT STATUS");
    const std::regex number("[0-9]+");
    for (size_t i = 0; i + 1 < body.size(); ++i) {
        if (body[i] != ".TP") continue;
        for (std::sregex_iterator it(body[i + 1].begin(), body[i + 1].end(), number), end; it != end; ++it)
            statuses.insert(std::stoi(it->str()));
    }
    return statuses;
}

// The statuses in the program's case tables (tests/NAME/*.tsv), read from the column that the
// header comment names "status".
std::set<int> case_table_statuses(const std::string& name) {
    std::set<int> statuses;
    const fs::path folder = DAYSTEP_SOURCE_DIR "/tests/" + name;
    if (!fs::is_directory(folder)) return statuses;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".tsv") continue;
        std::ifstream file(entry.path());
        int column = -1;
        for (std::string line; std::getline(file, line);) {
            if (line.empty()) continue;
            std::vector<std::string> fields;
            std::istringstream cells(line[0] == '#' ? line.substr(1) : line);
            for (std::string cell; std::getline(cells, cell, '\t');)
                fields.push_back(std::regex_replace(cell, std::regex("^ +| +$"), ""));
            if (line[0] == '#') {
                for (size_t i = 0; i < fields.size() && column < 0; ++i)
                    if (fields[i] == "status") column = static_cast<int>(i);
                continue;
            }
            if (column >= 0 && column < static_cast<int>(fields.size()))
                statuses.insert(std::stoi(fields[column]));
        }
    }
    return statuses;
}

TEST(manual_pages, render_without_a_warning) {
    REQUIRE_TOOL("groff");
    for (const auto& program : harness::all_programs()) {
        SCOPED_TRACE(program.name);
        ASSERT_TRUE(fs::is_regular_file(page_path(program.name)));
        auto rendered = harness::run_command({"groff", "-man", "-Tutf8", "-ww", "-z", page_path(program.name)});
        EXPECT_EQ(rendered.status, 0);
        EXPECT_EQ(rendered.output, "");
    }
}

TEST(manual_pages, name_every_exit_status_the_tests_produce) {
    for (const auto& program : harness::all_programs()) {
        SCOPED_TRACE(program.name);
        std::set<int> expected(program.statuses.begin(), program.statuses.end());
        expected.merge(case_table_statuses(program.name));
        std::set<int> named = named_statuses(program.name);
        for (int status : expected) EXPECT_TRUE(named.count(status)) << "status " << status;
    }
}

TEST(manual_pages, point_to_the_other_five) {
    for (const auto& program : harness::all_programs()) {
        SCOPED_TRACE(program.name);
        std::set<std::string> referred;
        const std::regex reference("^\\.BR ([a-z0-9]+) \\(1\\),?$");
        for (const auto& line : section(page_lines(program.name), "SEE ALSO")) {
            std::smatch match;
            if (std::regex_match(line, match, reference)) referred.insert(match[1]);
        }
        std::set<std::string> others;
        for (const auto& other : harness::program_names())
            if (other != program.name) others.insert(other);
        EXPECT_EQ(referred, others);
    }
}

// A page's lines with the program's name, as it is written there (days32 and DAYS32), put in
// place of another's.
std::vector<std::string> named_as(std::vector<std::string> lines, const std::string& name,
                                  const std::string& as) {
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return text;
    };
    for (auto& line : lines) {
        line = std::regex_replace(line, std::regex("\\b" + name + "\\b"), as);
        line = std::regex_replace(line, std::regex("\\b" + upper(name) + "\\b"), upper(as));
    }
    return lines;
}

// The three DOS-style programs that read and write standard input and output are one program
// on Windows and on DOS, as far as their pages go: their WINDOWS and DOS sections say the same,
// but for each program's own name.
TEST(manual_pages, windows_and_dos_sections_of_the_dos_style_readers_agree_but_for_the_name) {
    const std::vector<std::string> readers = harness::program_names(harness::dos_reader);
    const std::string& first = readers.front();
    for (const char* heading : {"WINDOWS", "DOS"}) {
        SCOPED_TRACE(heading);
        const auto expected = section(page_lines(first), heading);
        ASSERT_GT(expected.size(), 10u);
        for (const std::string& other : std::vector(readers.begin() + 1, readers.end())) {
            SCOPED_TRACE(other);
            const auto lines = named_as(section(page_lines(other), heading), other, first);
            ASSERT_EQ(lines.size(), expected.size());
            for (size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1 << " of the section";
        }
    }
}

}  // namespace
