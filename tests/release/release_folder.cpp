/*
 * Gives the release tests whole-file reading and writing and line splitting, and lets a fixture's
 * tests start only once tools, commit and both releases are there.
 */
#include "tests/release/release_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/harness/command.h"

namespace release_tests {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// "a\n\nb\n" gives "a", "" and "b": the last line end adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool in_git_checkout() {
    if (!harness::have_tool("git")) return false;
    // HEAD must resolve, so a repository with no commit yet gives false too.
    return harness::run_command({"git", "-C", DAYSTEP_SOURCE_DIR, "rev-parse", "--verify", "-q", "HEAD"}).status == 0;
}

void made_release::SetUp() {
    // These come before the release checks, so that a machine lacking a tool or git skips instead
    // of failing on absent releases.
    for (const char* tool : {"faketime", "gpg", "gpgv", "apt-ftparchive"}) REQUIRE_TOOL(tool);
    REQUIRE_GIT_CHECKOUT();
    ASSERT_TRUE(std::filesystem::is_regular_file(first + "/SHA256SUMS")) << "release.made_twice did not make " << first;
    ASSERT_TRUE(std::filesystem::is_regular_file(second + "/SHA256SUMS")) << "release.made_twice did not make " << second;
}

}  // namespace release_tests
