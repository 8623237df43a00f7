// The manual pages as written, one per program: each renders without a warning, names every exit
// status that the program's tests produce, and points to the other five.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/harness/run_program.h"
#include "tests/install/command.h"
#include "tests/install/manual_page.h"
#include "tests/install/programs.h"

namespace {

using install_tests::page_lines;
using install_tests::page_path;
using install_tests::programs;
using install_tests::section;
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
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        ASSERT_TRUE(fs::is_regular_file(page_path(program.name)));
        auto rendered = install_tests::run_command({"groff", "-man", "-Tutf8", "-ww", "-z", page_path(program.name)});
        EXPECT_EQ(rendered.status, 0);
        EXPECT_EQ(rendered.output, "");
    }
}

TEST(manual_pages, name_every_exit_status_the_tests_produce) {
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        std::set<int> expected(program.statuses.begin(), program.statuses.end());
        expected.merge(case_table_statuses(program.name));
        std::set<int> named = named_statuses(program.name);
        for (int status : expected) EXPECT_TRUE(named.count(status)) << "status " << status;
    }
}

TEST(manual_pages, point_to_the_other_five) {
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        std::set<std::string> referred;
        const std::regex reference("^\\.BR ([a-z0-9]+) \\(1\\),?$");
        for (const auto& line : section(page_lines(program.name), "SEE ALSO")) {
            std::smatch match;
            if (std::regex_match(line, match, reference)) referred.insert(match[1]);
        }
        std::set<std::string> others;
        for (const auto& other : programs)
            if (std::string(other.name) != program.name) others.insert(other.name);
        EXPECT_EQ(referred, others);
    }
}

}  // namespace
