// The release build installed as a user installs it: cmake --install to a prefix, and the Debian
// package that cpack makes, unpacked and checked by lintian. Each installed program runs once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/harness/command.h"
#include "tests/harness/case_table.h"
#include "tests/harness/lintian.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace {

using harness::run_command;
namespace fs = std::filesystem;

// The build whose programs are under test: the folder above their bin/.
const std::string release_build = fs::path(harness::programs_folder()).parent_path();

// Runs each program from its place under root/bin on its sample input.
void expect_programs_run(const std::string& bin) {
    for (const auto& program : harness::all_programs()) {
        SCOPED_TRACE(program.name);
        harness::run_options options;
        options.stdin_bytes = program.sample.input;
        harness::expect_row(program.sample, harness::run(bin + "/" + program.name, options),
                            program.reported_error);
    }
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    // Takes every entry directly in the folder, subfolders included, so that comparing the set
    // with program_names() also fails on something extra.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

std::set<std::string> program_names() {
    std::set<std::string> names;
    for (const auto& name : harness::program_names()) names.insert(name);
    return names;
}

class installed_to_a_prefix : public testing::Test {
protected:
    void SetUp() override {
        auto install = run_command({"cmake", "--install", release_build, "--prefix", prefix.path(), "--strip"});
        ASSERT_EQ(install.status, 0) << install.output;
    }
    harness::scratch_folder prefix;
};

TEST_F(installed_to_a_prefix, holds_each_built_program_its_page_and_the_documents) {
    const std::string& root = prefix.path();
    // Equality of the sets: a program too many in bin fails as well as one missing, while the
    // pages and documents below are only checked for presence.
    EXPECT_EQ(names_in(root + "/bin"), program_names());
    for (const auto& name : program_names())
        EXPECT_TRUE(fs::is_regular_file(root + "/share/man/man1/" + name + ".1.gz")) << name;
    EXPECT_TRUE(fs::is_regular_file(root + "/share/doc/daystep/README.md"));
    EXPECT_TRUE(fs::is_regular_file(root + "/share/doc/daystep/LICENSE"));
}

TEST_F(installed_to_a_prefix, programs_run) { expect_programs_run(prefix.path() + "/bin"); }

TEST_F(installed_to_a_prefix, man_finds_and_renders_each_page_without_a_warning) {
    REQUIRE_TOOL("man");
    const std::string pages = prefix.path() + "/share/man";
    for (const auto& name : program_names()) {
        SCOPED_TRACE(name);
        // -M confines the search to the installed pages, so that a page of the same name elsewhere
        // on the machine cannot answer; -w prints the path of the page found instead of showing
        // it.
        auto where = run_command({"man", "-M", pages, "-w", name});
        EXPECT_EQ(where.output, pages + "/man1/" + name + ".1.gz\n");
        // cat stands in for the interactive pager. The formatter's warnings go to standard error,
        // which run_command merges into the output searched below.
        auto shown = run_command({"man", "--warnings", "-M", pages, "-P", "cat", name});
        EXPECT_EQ(shown.status, 0);
        // Shows that the page's text was really rendered; an empty output would also be free of
        // warnings.
        EXPECT_NE(shown.output.find("EXIT STATUS"), std::string::npos) << shown.output;
        EXPECT_EQ(shown.output.find("warning"), std::string::npos) << shown.output;
    }
}

class debian_package : public testing::Test {
protected:
    // The shell takes the first word after its script as $0 and the rest as "$@", hence cpack
    // twice: the first is only a name, the second is the command that exec runs with its arguments
    // unchanged.
    void SetUp() override {
        // Under umask 077, which must not reach the package's modes.
        auto made = run_command({"sh", "-c", "umask 077 && exec \"$@\"", "cpack", "cpack", "-G", "DEB", "--config",
                                 release_build + "/CPackConfig.cmake", "-B", folder.path()});
        ASSERT_EQ(made.status, 0) << made.output;
        // The file name holds the version and the architecture, which the tests check themselves,
        // so the package is found by its extension. If there is none, the string stays empty and
        // the ASSERT below stops the test.
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().extension() == ".deb") package = entry.path();
        ASSERT_NE(package, "") << made.output;
    }

    // One field of the package's control file, or the whole file for an empty name.
    std::string field(const std::string& name) {
        // With a name dpkg-deb prints the value alone, such as "daystep\n"; without one it prints
        // every field as "Name: value", which lets a test look for a field that should be absent.
        std::vector<std::string> words = {"dpkg-deb", "--field", package};
        if (!name.empty()) words.push_back(name);
        return run_command(words).output;
    }

    harness::scratch_folder folder;
    std::string package;
};

TEST_F(debian_package, is_named_after_the_project_and_depends_on_nothing) {
    REQUIRE_TOOL("dpkg-deb");
    // rfind with position 0 can match only at the start, so a result of 0 means that the file name
    // begins with the project and version.
    EXPECT_EQ(fs::path(package).filename().string().rfind("daystep_" DAYSTEP_VERSION "_", 0), 0u) << package;
    EXPECT_EQ(field("Package"), "daystep\n");
    EXPECT_EQ(field("Version"), DAYSTEP_VERSION "\n");
    // Asks for a name, a blank and an address in angle brackets with exactly one @ and no blanks.
    EXPECT_TRUE(std::regex_match(field("Maintainer"), std::regex(".+ <[^@ ]+@[^@ ]+>\n")));
    EXPECT_NE(field("Description").find("statically"), std::string::npos);
    // The added newline lets the first field be found like the others. Searching from the line
    // start also keeps "Depends:" from matching inside "Pre-Depends:", which is why each has its
    // own check.
    const std::string control = "\n" + field("");
    EXPECT_EQ(control.find("\nDepends:"), std::string::npos) << control;
    EXPECT_EQ(control.find("\nPre-Depends:"), std::string::npos) << control;
}

// The package's addresses come from one place each: its Homepage is the project's home page (the
// top CMakeLists.txt), its Maintainer the one that the Debian changelog's latest entry names.
TEST_F(debian_package, takes_its_homepage_from_the_project_and_its_maintainer_from_the_changelog) {
    REQUIRE_TOOL("dpkg-deb");
    EXPECT_EQ(field("Homepage"), DAYSTEP_HOMEPAGE_URL "\n");
    std::ifstream changelog(DAYSTEP_SOURCE_DIR "/packaging/debian/changelog");
    std::string trailer;
    while (std::getline(changelog, trailer) && !trailer.starts_with(" -- ")) {
    }
    ASSERT_TRUE(trailer.starts_with(" -- ")) << "the changelog has no trailer line";
    EXPECT_EQ(field("Maintainer"), trailer.substr(4, trailer.find(">  ") - 3) + "\n");
}

// The package's architecture is that of its programs, not of the machine that built it: amd64,
// or the Debian name of a cross-built processor (arm64, armhf, i386, riscv64, ppc64el, s390x).
TEST_F(debian_package, names_the_architecture_its_programs_are_built_for) {
    REQUIRE_TOOL("dpkg-deb");
    const harness::processor* built_for = harness::processor_of(harness::program_path("zembra"));
    ASSERT_NE(built_for, nullptr);
    const std::string architecture = built_for->debian_arch;
    EXPECT_EQ(field("Architecture"), architecture + "\n");
    EXPECT_EQ(fs::path(package).filename(), "daystep_" DAYSTEP_VERSION "_" + architecture + ".deb");
}

TEST_F(debian_package, lists_the_programs_their_pages_and_the_debian_documents) {
    REQUIRE_TOOL("dpkg-deb");
    auto listing = run_command({"dpkg-deb", "--contents", package});
    ASSERT_EQ(listing.status, 0) << listing.output;
    // Hides the table of the same name within this test; the expected names still come from it
    // through program_names().
    std::set<std::string> programs;
    std::set<std::string> paths;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        // The path is the last field of a line that starts with mode, owner, size and time, so it
        // begins after the last blank.
        std::string path = line.substr(line.rfind(' ') + 1);
        paths.insert(path);
        // "./usr/bin/" has 10 characters, so "./usr/bin/zembra" leaves "zembra". The folder's own
        // entry ends in a slash and is passed over.
        if (path.rfind("./usr/bin/", 0) == 0 && path.back() != '/') programs.insert(path.substr(10));
    }
    EXPECT_EQ(programs, program_names());
    for (const auto& name : program_names())
        EXPECT_TRUE(paths.count("./usr/share/man/man1/" + name + ".1.gz")) << name;
    for (const char* document : {"copyright", "changelog.gz", "README.md", "LICENSE"})
        EXPECT_TRUE(paths.count(std::string("./usr/share/doc/daystep/") + document)) << document;
    EXPECT_TRUE(paths.count("./usr/share/lintian/overrides/daystep"));
}

// Every folder is 755 and every entry has the release's time (the Debian changelog's latest
// entry), whoever makes the package, when and under which umask.
TEST_F(debian_package, has_folders_that_all_may_enter_and_the_release_time) {
    REQUIRE_TOOL("dpkg-deb");
    // dpkg-deb prints times in the local zone; without TZ=UTC the fixed hour below would match
    // only on machines set to UTC.
    auto listing = run_command({"env", "TZ=UTC", "dpkg-deb", "--contents", package});
    ASSERT_EQ(listing.status, 0) << listing.output;
    int folders = 0;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        // The blanks and the "./" tie the match to the time column just before the path. The time
        // is a literal, so it has to change together with the changelog's latest entry.
        EXPECT_NE(line.find(" 2026-12-20 12:00 ./"), std::string::npos) << line;
        if (line[0] != 'd') continue;
        ++folders;
        EXPECT_TRUE(line.starts_with("drwxr-xr-x root/root")) << line;
    }
    // Without this, a listing that shows no folder at all would pass the mode check unnoticed.
    EXPECT_GT(folders, 0);
}

TEST_F(debian_package, programs_run_once_unpacked) {
    REQUIRE_TOOL("dpkg-deb");
    harness::scratch_folder unpacked;
    auto extract = run_command({"dpkg-deb", "--extract", package, unpacked.path()});
    ASSERT_EQ(extract.status, 0) << extract.output;
    expect_programs_run(unpacked.path() + "/usr/bin");
}

TEST_F(debian_package, lintian_finds_nothing_beyond_the_overridden_static_tag) {
    REQUIRE_TOOL("lintian");
    const auto found = harness::lintian_findings_of(package);
    EXPECT_EQ(found.unexpected, "") << found.output;
    EXPECT_EQ(found.overridden, static_cast<int>(program_names().size())) << found.output;
}

}  // namespace
