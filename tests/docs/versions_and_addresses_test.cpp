// The version and the addresses that the README and the manual pages give, held to the top
// CMakeLists.txt: its VERSION in each page's footer and in every release file the README names,
// its HOMEPAGE_URL and DAYSTEP_REPORTS_URL the only addresses (the downloads and the apt
// repository lie under the home page), and no link to a file, which a download may not hold.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/docs/document_text.h"
#include "tests/harness/manual_page.h"
#include "tests/harness/programs.h"

namespace {

const std::string version = DAYSTEP_VERSION;
const std::string home_page = DAYSTEP_HOMEPAGE_URL;
const std::string reports = DAYSTEP_REPORTS_URL;

// A page's .TH line as its words, a quoted one as one word without its quotes.
std::vector<std::string> title_words(const std::string& name) {
    const auto lines = harness::page_lines(name);
    std::vector<std::string> words;
    if (lines.empty() || lines[0].rfind(".TH ", 0) != 0) return words;
    const std::regex word(R"re("([^"]*)"|(\S+))re");
    for (std::sregex_iterator it(lines[0].begin(), lines[0].end(), word), end; it != end; ++it)
        words.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return words;
}

TEST(versions, each_manual_page_footer_names_the_project_and_its_version) {
    for (const auto& program : harness::all_programs()) {
        SCOPED_TRACE(program.name);
        const auto words = title_words(program.name);
        ASSERT_GE(words.size(), 5u) << "no .TH line with a source";
        EXPECT_EQ(words[4], "daystep " + version);
    }
}

// Every version the README gives: "daystep 1.0.0", the files daystep-1.0.0... and
// daystep_1.0.0_..., and the download folder .../download/1.0.0/.
TEST(versions, every_one_the_readme_gives_is_the_project_version) {
    const std::string text = docs_tests::joined(docs_tests::readme_lines());
    const std::regex given(R"((daystep[-_ ]|download/)([0-9]+(\.[0-9]+)*))");
    int count = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), given), end; it != end; ++it, ++count)
        EXPECT_EQ((*it)[2].str(), version) << (*it)[0];
    EXPECT_NE(text.find("This README is that of daystep " + version + " "), std::string::npos);
    EXPECT_GT(count, 1);
}

// The addresses in the lines, each without the punctuation that ends its sentence.
std::vector<std::string> addresses_in(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    const std::regex address(R"(https?://[^\s`'"<>()]*[^\s`'"<>().,;:])");
    for (const auto& line : lines)
        for (std::sregex_iterator it(line.begin(), line.end(), address), end; it != end; ++it)
            found.push_back(it->str());
    return found;
}

bool is_the_projects(const std::string& address) {
    if (address == home_page || address == reports || address == home_page + "apt/") return true;
    const std::string downloads = home_page + "download/" + version + "/";
    return address.rfind(downloads, 0) == 0;
}

void expect_the_projects_addresses(const std::vector<std::string>& lines, const std::string& where) {
    SCOPED_TRACE(where);
    for (const auto& address : addresses_in(lines)) EXPECT_TRUE(is_the_projects(address)) << address;
}

void expect_both_addresses(const std::vector<std::string>& lines, const std::string& where) {
    SCOPED_TRACE(where);
    std::set<std::string> found;
    for (const auto& address : addresses_in(lines)) found.insert(address);
    EXPECT_TRUE(found.count(home_page)) << home_page;
    EXPECT_TRUE(found.count(reports)) << reports;
}

TEST(addresses, of_the_readme_are_the_projects_and_it_says_where_to_report) {
    const auto lines = docs_tests::readme_lines();
    expect_the_projects_addresses(lines, "README.md");
    expect_both_addresses(docs_tests::readme_section(lines, "Reporting a problem"),
                          "README.md, Reporting a problem");
    expect_both_addresses(lines, "README.md");
}

// A page writes \% before an address, so that groff does not break it at a line end.
std::vector<std::string> page_text(const std::vector<std::string>& lines) {
    std::vector<std::string> text;
    for (const auto& line : lines) text.push_back(std::regex_replace(line, std::regex(R"(\\%)"), ""));
    return text;
}

TEST(addresses, of_each_manual_page_are_the_projects_and_it_says_where_to_report) {
    for (const auto& program : harness::all_programs()) {
        const auto lines = page_text(harness::page_lines(program.name));
        const std::string where = std::string("man/man1/") + program.name + ".1";
        expect_the_projects_addresses(lines, where);
        expect_both_addresses(harness::section(lines, "REPORTING BUGS"), where + " REPORTING BUGS");
    }
}

// A link to a file (HACKING.md, say) works in the source tree alone: the README that a download
// carries names such files as text.
TEST(addresses, are_the_only_links_of_the_readme) {
    const std::regex link(R"(\]\(([^)]*)\))");
    for (const auto& line : docs_tests::readme_lines())
        for (std::sregex_iterator it(line.begin(), line.end(), link), end; it != end; ++it)
            EXPECT_TRUE(is_the_projects((*it)[1])) << line;
}

}  // namespace
