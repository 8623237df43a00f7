// scripts/release, run twice by the test release.made_twice: into two folders, the second under
// another time zone, umask 077 and a clock 400 days ahead (faketime). Each makes every download and a SHA256SUMS that
// sha256sum -c passes, and the two SHA256SUMS are the same; the tarballs and Debian packages hold
// what a user installs, with modes and owners that no build machine leaves in them. (The Debian
// packages' own form is the install test's.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/harness/run_program.h"
#include "tests/install/command.h"

namespace {

namespace fs = std::filesystem;
using install_tests::run_command;

const std::string version = DAYSTEP_VERSION;
const std::vector<std::string> programs = {"days16", "days32", "fill300", "ntable", "realstep", "zembra"};

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The two releases that the test release.made_twice makes before these cases.
class release : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("faketime");
        ASSERT_TRUE(fs::is_regular_file(first + "/SHA256SUMS")) << "release.made_twice did not make " << first;
        ASSERT_TRUE(fs::is_regular_file(second + "/SHA256SUMS")) << "release.made_twice did not make " << second;
    }
    const std::string first = DAYSTEP_RELEASE_DIR "/first";
    const std::string second = DAYSTEP_RELEASE_DIR "/second";
};

TEST_F(release, holds_every_download_and_sums_that_sha256sum_checks) {
    const std::string d = "daystep-" + version;
    const std::set<std::string> expected = {
        "SHA256SUMS", d + "-aarch64-linux-musl.tar.gz", d + "-dos.zip", d + "-windows-32bit.zip",
        d + "-windows-64bit.zip", d + "-x86_64-linux-musl.tar.gz", "daystep.json", "daystep.zip",
        "daystep_" + version + "_amd64.deb", "daystep_" + version + "_arm64.deb",
        "winget/Daystep.Daystep.installer.yaml", "winget/Daystep.Daystep.locale.en-US.yaml",
        "winget/Daystep.Daystep.yaml"};
    std::set<std::string> files, summed;
    for (const auto& entry : fs::recursive_directory_iterator(first))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), first).string());
    EXPECT_EQ(files, expected);
    for (const auto& line : lines_of(contents(first + "/SHA256SUMS"))) summed.insert(line.substr(66));
    files.erase("SHA256SUMS");
    EXPECT_EQ(summed, files);
    auto checked = run_command({"sh", "-c", "cd \"$0\" && sha256sum -c --strict SHA256SUMS", first});
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(contents(first + "/daystep.json").find("\"https://example.org/elsewhere/" + d + "-windows-64bit.zip\""),
              std::string::npos);
}

TEST_F(release, made_again_elsewhere_under_another_zone_umask_and_clock_gives_the_same_sums) {
    const std::string sums = contents(first + "/SHA256SUMS");
    ASSERT_FALSE(sums.empty());
    EXPECT_EQ(contents(second + "/SHA256SUMS"), sums);
}

TEST_F(release, each_tarball_holds_one_folder_of_the_programs_their_pages_readme_and_licence) {
    REQUIRE_TOOL("tar");
    for (const char* target : {"x86_64-linux-musl", "aarch64-linux-musl"}) {
        SCOPED_TRACE(target);
        const std::string top = "daystep-" + version + "-" + target;
        // Made under umask 077: the modes are still 755 and 644.
        auto listing = run_command({"env", "TZ=UTC", "tar", "-tvzf", second + "/" + top + ".tar.gz"});
        ASSERT_EQ(listing.status, 0) << listing.output;
        std::vector<std::string> expected = {"drwxr-xr-x 0/0 0 2026-12-20 12:00 " + top + "/",
                                             "-rw-r--r-- 0/0 LICENSE", "-rw-r--r-- 0/0 README.md"};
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

}  // namespace
