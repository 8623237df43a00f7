// The source download, daystep-VERSION.tar.gz: the tree of the release's commit in one folder, with
// no .git; unpacked on a machine with no git, the README's first set-up command (the release
// preset) builds the programs, which answer, and the release tests there skip with one loud line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/harness/command.h"
#include "tests/harness/programs.h"
#include "tests/release/release_folder.h"

namespace {

namespace fs = std::filesystem;
using harness::run_command;
using namespace release_tests;

const std::string top = "daystep-" + version;
const std::string tarball = first + "/" + top + ".tar.gz";

class source_tarball : public made_release {};

TEST_F(source_tarball, holds_the_tree_of_the_commit_in_one_folder_and_no_git) {
    REQUIRE_TOOL("tar");
    auto committed = run_command({"git", "-C", DAYSTEP_SOURCE_DIR, "ls-tree", "-r", "--name-only", "HEAD"});
    ASSERT_EQ(committed.status, 0) << committed.output;
    auto listing = run_command({"sh", "-c", "tar -tzf \"$0\" | LC_ALL=C sort", tarball});
    ASSERT_EQ(listing.status, 0) << listing.output;
    std::vector<std::string> files;
    for (const auto& path : lines_of(listing.output)) {
        ASSERT_TRUE(path.starts_with(top + "/")) << path;
        EXPECT_EQ(path.find("/.git/"), std::string::npos) << path;
        if (!path.ends_with("/")) files.push_back(path.substr(top.size() + 1));
    }
    std::vector<std::string> expected = lines_of(committed.output);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
}

// Built where git is not: a git on the PATH that fails and leaves a mark, which must stay absent.
TEST_F(source_tarball, unpacked_builds_the_release_programs_without_git_and_its_release_tests_skip) {
    REQUIRE_TOOL("tar");
    harness::scratch_folder scratch;
    const std::string tree = scratch.path() + "/" + top;
    const std::string no_git = scratch.path() + "/no-git";
    fs::create_directories(no_git);
    write_file(no_git + "/git", "#!/bin/sh\ntouch \"$(dirname \"$0\")/called\"\nexit 1\n");
    fs::permissions(no_git + "/git", fs::perms::owner_all);
    auto untarred = run_command({"tar", "-xzf", tarball, "-C", scratch.path()});
    ASSERT_EQ(untarred.status, 0) << untarred.output;
    ASSERT_FALSE(fs::exists(tree + "/.git"));

    auto built = run_command({"sh", "-c",
                              "cd \"$0\" && PATH=\"$1:$PATH\" CMAKE_BUILD_PARALLEL_LEVEL=4 cmake --workflow --preset release",
                              tree, no_git});
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_FALSE(fs::exists(no_git + "/called")) << "the build called git";
    for (const auto& program : harness::all_programs()) {
        SCOPED_TRACE(program.name);
        harness::run_options options;
        options.stdin_bytes = program.sample.input;
        harness::expect_row(program.sample,
                            harness::run(tree + "/build/release/bin/" + program.name, options),
                            program.reported_error);
    }

    // The release's own tests need a commit: there they say so and skip (CI unset: not a failure).
    auto skipped = run_command({"env", "-u", "CI", "-u", "GIT_DIR", "PATH=" + no_git + ":" + getenv("PATH"),
                                tree + "/tests/release/make_releases.sh", tree + "/scripts/release",
                                scratch.path() + "/made"});
    EXPECT_EQ(skipped.status, 77) << skipped.output;
    EXPECT_TRUE(std::regex_match(skipped.output, std::regex("!!! SKIPPED: .* is not a git checkout .*\n"))) << skipped.output;
}

}  // namespace
