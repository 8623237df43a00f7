// The README's one table of exit statuses ("## Exit statuses"), held to the manual pages' EXIT
// STATUS sections and to the statuses the tests themselves produce: for each program the table
// names exactly the statuses (and ranges, such as 150-181) that its page names, and every status
// that a case table, the table of failing streams or the tests' table of programs gives a program
// lies in one of the table's rows for it.
//
// A row of the table is "| status | programs | meaning |"; a row with an empty status goes on
// with the row above (its programs and meaning continue). The programs are names, "all", "all but
// NAME" or "readers" (days32, days16 and fill300, as the README says).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/docs/document_text.h"
#include "tests/harness/case_table.h"
#include "tests/harness/failing_streams.h"
#include "tests/harness/manual_page.h"
#include "tests/harness/programs.h"

namespace {

namespace fs = std::filesystem;

// One status, or a range of them.
struct status_span {
    int first;
    int last;
    auto operator<=>(const status_span&) const = default;
};

std::ostream& operator<<(std::ostream& out, const status_span& span) {
    out << span.first;
    if (span.last != span.first) out << "-" << span.last;
    return out;
}

using spans_by_program = std::map<std::string, std::set<status_span>>;

std::set<std::string> names_of(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

std::set<std::string> all_programs() { return names_of(harness::program_names()); }

const std::set<std::string> readers = names_of(harness::program_names(harness::dos_reader));

std::string trimmed(const std::string& text) { return std::regex_replace(text, std::regex("^ +| +$"), ""); }

// The programs a row's programs cell names.
std::set<std::string> named_programs(const std::string& cell) {
    std::set<std::string> names;
    std::istringstream parts(cell);
    for (std::string part; std::getline(parts, part, ',');) {
        part = trimmed(part);
        if (part.empty()) continue;
        if (part == "all") {
            names.merge(all_programs());
        } else if (part == "readers") {
            names.insert(readers.begin(), readers.end());
        } else if (part.rfind("all but ", 0) == 0) {
            std::set<std::string> rest = all_programs();
            EXPECT_EQ(rest.erase(part.substr(8)), 1u) << "no program " << part.substr(8);
            names.merge(rest);
        } else {
            EXPECT_TRUE(all_programs().count(part)) << "no program " << part;
            names.insert(part);
        }
    }
    return names;
}

status_span readme_span(const std::string& cell) {
    std::smatch span;
    if (!std::regex_match(cell, span, std::regex("(-?[0-9]+)(-([0-9]+))?"))) {
        ADD_FAILURE() << "a status that is no number or range: " << cell;
        return {0, 0};
    }
    const int first = std::stoi(span[1]);
    return {first, span[3].matched ? std::stoi(span[3]) : first};
}

std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream parts(line.substr(1));
    for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(trimmed(cell));
    return cells;
}

spans_by_program readme_table() {
    struct row {
        std::string status, programs;
    };
    std::vector<row> rows;
    bool header_seen = false;
    for (const auto& line : docs_tests::readme_section(docs_tests::readme_lines(), "Exit statuses")) {
        if (line.rfind("|", 0) != 0 || std::regex_match(line, std::regex("[-| ]+"))) continue;
        if (!header_seen) {
            header_seen = true;
            continue;
        }
        const std::vector<std::string> cells = cells_of(line);
        if (cells.size() != 3) {
            ADD_FAILURE() << "a row that has not three cells: " << line;
            continue;
        }
        if (!cells[0].empty())
            rows.push_back({cells[0], cells[1]});
        else if (!rows.empty())
            rows.back().programs += " " + cells[1];
    }
    spans_by_program table;
    for (const auto& [status, programs] : rows)
        for (const auto& name : named_programs(programs)) table[name].insert(readme_span(status));
    return table;
}

// The spans a page's EXIT STATUS section names: in the tag line after each .TP, every number
// (\- before it for a negative one), two joined by \(en for a range.
std::set<status_span> page_spans(const std::string& name) {
    std::set<status_span> spans;
    const auto body = harness::section(harness::page_lines(name), "EXIT STATUS");
    const std::regex span(R"((\\-)?([0-9]+)(\s*\\\(en\s*([0-9]+))?)");
    for (size_t i = 0; i + 1 < body.size(); ++i) {
        if (body[i] != ".TP") continue;
        const std::string& tag = body[i + 1];
        for (std::sregex_iterator it(tag.begin(), tag.end(), span), end; it != end; ++it) {
            const int first = ((*it)[1].matched ? -1 : 1) * std::stoi((*it)[2]);
            spans.insert({first, (*it)[4].matched ? std::stoi((*it)[4]) : first});
        }
    }
    return spans;
}

TEST(status_table, of_the_readme_gives_each_program_the_statuses_of_its_manual_page) {
    const spans_by_program table = readme_table();
    for (const auto& name : all_programs()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(table.count(name)) << "no row of the README's table names " << name;
        EXPECT_EQ(testing::PrintToString(table.at(name)), testing::PrintToString(page_spans(name)))
            << "the README's table, then the page's EXIT STATUS";
    }
}

// Every status the tests give each program: the table of programs, the case table's rows and
// the failing streams' cells of the program's layer on every system.
std::map<std::string, std::set<int>> tested_statuses() {
    std::map<std::string, std::set<int>> statuses;
    for (const auto& program : harness::all_programs()) {
        auto& own = statuses[program.name];
        own.insert(program.sample.status);
        own.insert(program.statuses.begin(), program.statuses.end());
        if (fs::exists(DAYSTEP_SOURCE_DIR "/tests/" + std::string(program.name) + "/cases.tsv"))
            for (const auto& row : harness::load_cases(program.name)) own.insert(row.status);
    }
    for (const auto& row : harness::failing_streams) {
        for (const auto* system : {&row.on_linux, &row.under_wine, &row.under_dosbox}) {
            if (system->win32.status != 0) statuses["zembra"].insert(system->win32.status);
            if (system->dos.status == 0) continue;
            for (const auto& reader : readers) statuses[reader].insert(system->dos.status);
        }
    }
    return statuses;
}

TEST(status_table, of_the_readme_holds_every_status_the_tests_produce) {
    const spans_by_program table = readme_table();
    for (const auto& [name, statuses] : tested_statuses()) {
        SCOPED_TRACE(name);
        const auto rows = table.find(name);
        ASSERT_NE(rows, table.end()) << "no row of the README's table names " << name;
        for (int status : statuses) {
            bool named = false;
            for (const auto& span : rows->second) named = named || (span.first <= status && status <= span.last);
            EXPECT_TRUE(named) << "status " << status << " is in no row of the README's table for " << name;
        }
    }
}

}  // namespace
