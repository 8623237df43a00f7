// scripts/release, run twice by the test release.made_twice: into two folders, the second under
// another time zone, umask 077 and a clock 400 days ahead (faketime). Each makes every download and a
// SHA256SUMS that sha256sum -c passes, and the two SHA256SUMS are the same; the tarballs and Debian
// packages hold what a user installs, with modes and owners that no build machine leaves in them,
// and the programs stripped, and every Debian package passes lintian. (The Debian packages' own
// form is the install test's; the signatures, the apt repository and the source tarball have tests
// of their own.)
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "tests/harness/command.h"
#include "tests/harness/lintian.h"
#include "tests/release/release_folder.h"

namespace {

namespace fs = std::filesystem;
using harness::run_command;
using namespace release_tests;

const std::vector<std::string> programs = {"days16", "days32", "fill300", "ntable", "realstep", "zembra"};

class release : public made_release {};

TEST_F(release, holds_every_download_and_sums_that_sha256sum_checks) {
    const std::string d = "daystep-" + version;
    std::set<std::string> expected = {
        "SHA256SUMS", "SHA256SUMS.asc", "daystep-release-key.asc", "daystep-release-key.gpg", d + ".tar.gz",
        d + "-dos.zip", d + "-windows-32bit.zip", d + "-windows-64bit.zip", "daystep.json", "daystep.zip",
        "winget/Daystep.Daystep.installer.yaml", "winget/Daystep.Daystep.locale.en-US.yaml",
        "winget/Daystep.Daystep.yaml"};
    for (const auto& p : processors) {
        expected.insert(d + "-" + p.machine + "-linux.tar.gz");
        expected.insert("daystep_" + version + "_" + p.architecture + ".deb");
    }
    std::set<std::string> files, summed;
    for (const auto& entry : fs::recursive_directory_iterator(first))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), first).string());
    EXPECT_EQ(files, expected);
    for (const auto& line : lines_of(contents(first + "/SHA256SUMS"))) summed.insert(line.substr(66));
    // Every file but the sums themselves and their signature.
    files.erase("SHA256SUMS");
    files.erase("SHA256SUMS.asc");
    EXPECT_EQ(summed, files);
    auto checked = run_command({"sh", "-c", "cd \"$0\" && sha256sum -c --strict SHA256SUMS", first});
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(contents(first + "/daystep.json").find("\"https://example.org/elsewhere/" + d + "-windows-64bit.zip\""),
              std::string::npos);
}

// The addresses a user meets come from the top CMakeLists.txt; while they are placeholders
// (example.org), the release says so in one loud line.
TEST_F(release, takes_the_addresses_from_the_project_and_says_when_they_are_placeholders) {
    const std::string homepage = DAYSTEP_HOMEPAGE_URL;
    EXPECT_NE(contents(first + "/daystep.json").find("\"homepage\": \"" + homepage + "\""), std::string::npos);
    EXPECT_NE(contents(first + "/winget/Daystep.Daystep.locale.en-US.yaml").find("\nPackageUrl: " + homepage + "\n"),
              std::string::npos);
    const bool placeholder = std::regex_search(homepage + " " DAYSTEP_REPORTS_URL, std::regex("//example\\.(org|com|net)/"));
    size_t loud = 0;
    for (const auto& line : lines_of(contents(made + "/first.log")))
        loud += line.starts_with("!!! release: the project's addresses are placeholders (");
    EXPECT_EQ(loud, placeholder ? 1u : 0u) << contents(made + "/first.log");
}

TEST_F(release, made_again_elsewhere_under_another_zone_umask_and_clock_gives_the_same_sums) {
    const std::string sums = contents(first + "/SHA256SUMS");
    ASSERT_FALSE(sums.empty());
    EXPECT_EQ(contents(second + "/SHA256SUMS"), sums);
}

TEST_F(release, each_tarball_holds_one_folder_of_the_programs_their_pages_and_the_documents) {
    REQUIRE_TOOL("tar");
    for (const auto& p : processors) {
        SCOPED_TRACE(p.machine);
        const std::string top = "daystep-" + version + "-" + p.machine + "-linux";
        // Made under umask 077: the modes are still 755 and 644.
        auto listing = run_command({"env", "TZ=UTC", "tar", "-tvzf", second + "/" + top + ".tar.gz"});
        ASSERT_EQ(listing.status, 0) << listing.output;
        std::vector<std::string> expected = {"drwxr-xr-x 0/0 0 2026-12-20 12:00 " + top + "/",
                                             "-rw-r--r-- 0/0 CHANGELOG", "-rw-r--r-- 0/0 LICENSE",
                                             "-rw-r--r-- 0/0 LICENSE.nolibc", "-rw-r--r-- 0/0 README.md"};
        for (const auto& program : programs) {
            expected.push_back("-rwxr-xr-x 0/0 " + program);
            expected.push_back("-rw-r--r-- 0/0 " + program + ".1");
        }
        std::vector<std::string> entries;
        const std::regex entry("(\\S+) (\\S+) +(\\d+) (\\S+ \\S+) (\\S+)");
        for (const auto& line : lines_of(listing.output)) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
            const std::string path = m[5];
            if (path == top + "/") {
                entries.push_back(std::string(m[1]) + " " + std::string(m[2]) + " " + std::string(m[3]) + " " +
                                  std::string(m[4]) + " " + path);
                continue;
            }
            EXPECT_EQ(m[4], "2026-12-20 12:00") << line;
            ASSERT_TRUE(path.starts_with(top + "/")) << line;
            entries.push_back(std::string(m[1]) + " " + std::string(m[2]) + " " + path.substr(top.size() + 1));
        }
        EXPECT_EQ(entries, expected);
    }
}

// The tarball's programs are those of the Debian package of the same processor, which cpack
// installs stripped: the same bytes as cmake --install --strip gives, with no symbols or debug
// information (a days32 of 13,544 bytes, not 25,200).
TEST_F(release, each_tarball_holds_the_programs_stripped_as_its_debian_package_does) {
    REQUIRE_TOOL("tar");
    REQUIRE_TOOL("dpkg-deb");
    harness::scratch_folder unpacked;
    for (const auto& p : processors) {
        SCOPED_TRACE(p.machine);
        const std::string top = "daystep-" + version + "-" + p.machine + "-linux";
        const std::string deb = unpacked.path() + "/" + p.architecture;
        auto untarred = run_command({"tar", "-xzf", first + "/" + top + ".tar.gz", "-C", unpacked.path()});
        ASSERT_EQ(untarred.status, 0) << untarred.output;
        auto extracted = run_command({"dpkg-deb", "--extract", first + "/daystep_" + version + "_" + p.architecture + ".deb", deb});
        ASSERT_EQ(extracted.status, 0) << extracted.output;
        for (const auto& program : programs) {
            const std::string shipped = contents(unpacked.path() + "/" + top + "/" + program);
            ASSERT_FALSE(shipped.empty()) << program;
            EXPECT_TRUE(shipped == contents(deb + "/usr/bin/" + program)) << program << ": not the package's stripped program";
            EXPECT_EQ(shipped.find(".symtab"), std::string::npos) << program << " has a symbol table";
            EXPECT_EQ(shipped.find(".debug_"), std::string::npos) << program << " has debug information";
        }
    }
}

// Each processor's package, cross-built, as clean to lintian as this machine's (the install test's);
// a case each, as lintian takes a few seconds.
class release_package : public made_release, public testing::WithParamInterface<processor> {};

TEST_P(release_package, passes_lintian_with_only_the_static_override) {
    REQUIRE_TOOL("lintian");
    const auto found = harness::lintian_findings_of(first + "/daystep_" + version + "_" + GetParam().architecture + ".deb");
    EXPECT_EQ(found.unexpected, "") << found.output;
    EXPECT_EQ(found.overridden, static_cast<int>(programs.size())) << found.output;
}

INSTANTIATE_TEST_SUITE_P(every, release_package, testing::ValuesIn(processors),
                         [](const auto& info) { return std::string(info.param.architecture); });

// What changed, for users, made from the one changelog of the tree (packaging/debian/changelog):
// the same entries in every download, under the name each system reads.
TEST_F(release, every_download_carries_the_changelog_of_the_tree) {
    REQUIRE_TOOL("tar");
    REQUIRE_TOOL("unzip");
    auto made = run_command({DAYSTEP_SOURCE_DIR "/packaging/pack", "changelog", DAYSTEP_SOURCE_DIR});
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string changelog = made.output;
    EXPECT_TRUE(changelog.starts_with("daystep " + version + " (2026-12-20)\n\n  * ")) << changelog;
    std::string crlf;
    for (char c : changelog) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string d = "daystep-" + version;
    struct copy {
        std::vector<std::string> command;
        const std::string& text;
    } copies[] = {
        {{"tar", "-xOzf", first + "/" + d + "-x86_64-linux.tar.gz", d + "-x86_64-linux/CHANGELOG"}, changelog},
        {{"tar", "-xOzf", first + "/" + d + "-s390x-linux.tar.gz", d + "-s390x-linux/CHANGELOG"}, changelog},
        {{"unzip", "-p", first + "/" + d + "-windows-32bit.zip", d + "-windows-32bit/CHANGELOG.txt"}, crlf},
        {{"unzip", "-p", first + "/" + d + "-windows-64bit.zip", d + "-windows-64bit/CHANGELOG.txt"}, crlf},
        {{"unzip", "-p", first + "/" + d + "-dos.zip", "CHANGES.TXT"}, crlf},
        {{"unzip", "-p", first + "/daystep.zip", "DOC/DAYSTEP/CHANGES.TXT"}, crlf},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.command[2]);
        auto shown = run_command(c.command);
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.output, c.text);
    }
}

}  // namespace
