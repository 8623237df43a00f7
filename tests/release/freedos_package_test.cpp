// The FreeDOS package, made from the DOS build's programs: every entry under an 8.3 path relative
// to the DOS folder and deflated, the LSM record with its fields, the documents as DOS text, the
// sources of HEAD as SOURCES.ZIP, stored so that the package's deflate compresses them (a git
// checkout is needed: an unpacked source tarball has no HEAD); and its programs run under DOSBox
// from the package's BIN folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/harness/command.h"
#include "tests/harness/dos_build.h"
#include "tests/harness/dosbox_session.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"
#include "tests/harness/zip_directory.h"
#include "tests/release/release_folder.h"

namespace {

namespace fs = std::filesystem;
using harness::run_command;

// The cases look at one zip from several sides. The fixture exports the tree of HEAD, has
// packaging/pack build the package from it and from the DOS programs, and unpacks the result; the
// cases then read the zip's directory for names and methods, and the unpacked files for their
// bytes. All of them share the same folder, which the first case to pass the tool checks fills, so
// a case must leave it as it found it. The sorted list of programs serves twice, as arguments for
// pack and as the source of the expected entry names.
const std::string source_dir = DAYSTEP_SOURCE_DIR;
using harness::dos_program;
// The DOS build's programs by their DOS names, sorted as the package's entries are.
const std::vector<std::string> programs = [] {
    // Sorting inside a lambda that is called at once lets the list itself be const.
    std::vector<std::string> names = harness::dos_names();
    std::sort(names.begin(), names.end());
    return names;
}();

// Binary mode keeps each CR and LF as stored, which the text checks below depend on. A file that
// cannot be opened gives an empty string and no exception.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The package, made once for all the cases of a run from the DOS build's programs and the
// sources of HEAD; unpacked in folder/c.
class freedos_package : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("zip");
        REQUIRE_TOOL("unzip");
        REQUIRE_TOOL("git");
        REQUIRE_GIT_CHECKOUT();
        REQUIRE_TOOL(dos_program("DAYS32"));
        // A static local is set once in a process: make() runs for the first case that gets here,
        // and later cases compare the text it returned then. A failed packing thus fails those
        // cases too, without being tried again.
        static const std::string failure = make();
        ASSERT_EQ(failure, "");
    }

    // Returns the failing command's output for SetUp to assert on, since gtest's ASSERT macros
    // need a function that returns void. The steps build on each other: pack reads the exported
    // tree, unzip the packed file.
    static std::string make() {
        const std::string tree = folder.path() + "/tree";
        fs::create_directories(tree);
        // The two folders reach sh as $0 and $1 and are quoted there, so blanks or shell
        // characters in a path do no harm.
        auto exported = run_command({"sh", "-c", "git -C \"$0\" archive HEAD | tar -x -C \"$1\"", source_dir, tree});
        if (exported.status != 0) return exported.output;
        // The arguments go by position. The version, "Six programs" and the address come back in
        // the LSM case as Version, Description and Primary-site, so change them in both places.
        std::vector<std::string> command = {source_dir + "/packaging/pack", "freedos-zip", folder.path() + "/daystep.zip",
                                            source_dir, tree, DAYSTEP_VERSION, "Six programs", "https://example.org/d/"};
        for (const auto& program : programs) command.push_back(dos_program(program));
        auto packed = run_command(command);
        if (packed.status != 0) return packed.output;
        auto unpacked = run_command({"unzip", "-q", "-d", folder.path() + "/c", folder.path() + "/daystep.zip"});
        return unpacked.status == 0 ? "" : unpacked.output;
    }

    static std::string unpacked(const std::string& path) { return folder.path() + "/c/" + path; }
    static harness::scratch_folder folder;
};

// Static, because gtest makes a new fixture object for each case: an ordinary member would give
// each case another folder, while make() fills one only once.
harness::scratch_folder freedos_package::folder;

TEST_F(freedos_package, holds_its_entries_under_8_3_paths_sorted_and_deflated) {
    // Built in the order the zip must have, by folder and then by name. Sorting the names before
    // the extension is added gives the same order, since '.' sorts before digits, capitals and
    // '_': AB.EXE comes before AB1.EXE just as AB comes before AB1.
    std::vector<std::string> expected = {"APPINFO/DAYSTEP.LSM"};
    for (const auto& program : programs) expected.push_back("BIN/" + program + ".EXE");
    std::vector<std::string> texts = programs;
    texts.insert(texts.end(), {"CHANGES", "LICENSE", "README"});
    std::sort(texts.begin(), texts.end());
    for (const auto& name : texts) expected.push_back("DOC/DAYSTEP/" + name + ".TXT");
    expected.push_back("SOURCE/DAYSTEP/SOURCES.ZIP");
    std::vector<std::string> names;
    // Each part of the path is 1 to 8 of the allowed characters, with an optional extension of 1
    // to 3: SOURCES.ZIP matches, while a lower-case letter or a ninth character before the dot
    // does not.
    const std::regex dos_path("([A-Z0-9_]{1,8}(\\.[A-Z0-9_]{1,3})?/)*[A-Z0-9_]{1,8}(\\.[A-Z0-9_]{1,3})?");
    for (const auto& entry : zip_directory::read_directory(contents(folder.path() + "/daystep.zip"))) {
        names.push_back(entry.name);
        EXPECT_TRUE(std::regex_match(entry.name, dos_path)) << entry.name;
        // In the zip format method 8 is deflate and 0 is stored.
        EXPECT_EQ(entry.method, 8) << entry.name << " is not deflated";
        EXPECT_EQ(entry.extra_length, 0) << entry.name;
    }
    // Comparing whole lists catches a missing, additional, repeated or misplaced entry alike.
    EXPECT_EQ(names, expected);
    for (const auto& program : programs)
        EXPECT_TRUE(contents(unpacked("BIN/" + program + ".EXE")) == contents(dos_program(program))) << program;
}

TEST_F(freedos_package, its_lsm_record_holds_each_field) {
    const std::string lsm = contents(unpacked("APPINFO/DAYSTEP.LSM"));
    ASSERT_TRUE(lsm.starts_with("Begin3\r\n")) << lsm;
    ASSERT_TRUE(lsm.ends_with("\r\nEnd\r\n")) << lsm;
    std::map<std::string, std::string> fields;
    // A name, a colon, at least one blank, then the value up to CR LF. Begin3 and End have no
    // colon and so give no field; of a repeated name the last value stays.
    const std::regex field_line("([A-Za-z-]+): +([^\r\n]+)\r\n");
    for (std::sregex_iterator at(lsm.begin(), lsm.end(), field_line), end; at != end; ++at)
        fields[(*at)[1]] = (*at)[2];
    // This loop must come before the lookups below: operator[] adds a missing name with an empty
    // value, after which count would find it.
    for (const char* name : {"Title", "Version", "Entered-date", "Description", "Keywords", "Author",
                             "Maintained-by", "Primary-site", "Platforms", "Copying-policy"})
        EXPECT_EQ(fields.count(name), 1u) << name;
    EXPECT_EQ(fields["Title"], "daystep");
    EXPECT_EQ(fields["Version"], DAYSTEP_VERSION);
    // The release's day, the Debian changelog's latest entry.
    EXPECT_EQ(fields["Entered-date"], "2026-12-20");
    EXPECT_EQ(fields["Description"], "Six programs");
    EXPECT_EQ(fields["Primary-site"], "https://example.org/d/");
    EXPECT_EQ(fields["Copying-policy"], "MIT");
    EXPECT_TRUE(std::regex_match(fields["Author"], std::regex(".+ <[^@ ]+@[^@ ]+>")));
}

TEST_F(freedos_package, its_documents_are_dos_text_of_at_most_79_columns) {
    for (const auto& entry : fs::directory_iterator(unpacked("DOC/DAYSTEP"))) {
        SCOPED_TRACE(entry.path().string());
        const std::string text = contents(entry.path());
        ASSERT_TRUE(text.ends_with("\r\n"));
        // line_start is the offset of the current line's first byte, so at a CR the difference is
        // the line's length in bytes. A line of 79 that starts at 0 has its CR at 79 and passes;
        // one of 80 gives 80 and fails. The check above that the text ends in CR LF makes sure
        // that the last line is measured too.
        for (size_t at = 0, line_start = 0; at < text.size(); ++at) {
            if (text[at] == '\n') ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a lone LF at " << at;
            if (text[at] == '\r') {
                ASSERT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << "a lone CR at " << at;
                ASSERT_LE(at - line_start, 79u) << "a line of more than 79 columns at " << line_start;
                // Steps over both the CR and the LF that was just checked.
                line_start = at + 2;
            }
            ASSERT_NE(text[at], '\b') << "overstrike at " << at;
        }
    }
}

TEST_F(freedos_package, carries_the_source_tree) {
    auto listing = run_command({"unzip", "-Z1", unpacked("SOURCE/DAYSTEP/SOURCES.ZIP")});
    ASSERT_EQ(listing.status, 0) << listing.output;
    // unzip -Z1 prints one name on a line, so the \n ties a name to the end of its line. The
    // folder has none, as it is the beginning of longer names.
    for (const char* file : {"CMakeLists.txt\n", "packaging/pack\n", "programs/days32/", "LICENSE\n"})
        EXPECT_NE(listing.output.find(file), std::string::npos) << file;
    // A plain substring search: a folder whose name merely ends in "build" would fail here too.
    EXPECT_EQ(listing.output.find("build/"), std::string::npos);
}

// Stored, not deflated: the package's own deflate then compresses the sources as well (deflated
// twice, the package grows by about a third).
TEST_F(freedos_package, stores_the_sources_in_sources_zip_for_the_package_to_deflate) {
    const auto entries = zip_directory::read_directory(contents(unpacked("SOURCE/DAYSTEP/SOURCES.ZIP")));
    // Keeps the loop below from passing on an empty or nearly empty directory.
    ASSERT_GT(entries.size(), 100u);
    for (const auto& entry : entries) EXPECT_EQ(entry.method, 0) << entry.name << " is not stored";
}

TEST_F(freedos_package, programs_run_from_its_bin_folder_under_dosbox) {
    REQUIRE_TOOL("dosbox");
    REQUIRE_TOOL(harness::dos_runner);
    std::vector<harness::dosbox::dos_case> cases;
    for (const char* input : {"27", "97"}) {
        harness::dosbox::dos_case c;
        c.program = unpacked("BIN/DAYS32.EXE");
        c.folder = "BIN";
        c.input_bytes = input;
        cases.push_back(c);
    }
    harness::dosbox::session_options options;
    options.runner = harness::dos_runner;
    const auto results = harness::dosbox::run_cases(cases, options);
    // Fatal, because the lines below index both results, in the order in which the cases were
    // added.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, 0);
    // The whole file is compared, so a line end after the number would fail.
    EXPECT_EQ(results[0].output_file, "113");
    EXPECT_EQ(results[1].status, 0);
    EXPECT_EQ(results[1].output_file, "120");
}

}  // namespace
