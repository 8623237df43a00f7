// The DOS users' zip: the five programs as built, README, LICENSE, the changes and the manual pages
// as code page 437 text with CR LF, no overstrike and no line over 79 columns (a text with a longer
// one is refused), all under 8.3 names in sorted order with the release's time and no extra
// fields; packed again, from sources with other file times, in another time zone and under
// another umask, the same bytes; and made again by the build after a new changelog entry.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/harness/command.h"
#include "tests/harness/dos_build.h"
#include "tests/harness/run_program.h"
#include "tests/harness/zip_directory.h"

namespace {

namespace fs = std::filesystem;
using harness::run_command;

using harness::dos_build;
const std::string source_dir = DAYSTEP_SOURCE_DIR;
const std::vector<std::string> programs = {"days16", "days32", "fill300", "ntable", "realstep"};
const std::vector<std::string> names_in_order = {
    "CHANGES.TXT", "DAYS16.EXE",  "DAYS16.TXT", "DAYS32.EXE", "DAYS32.TXT",   "FILL300.EXE",  "FILL300.TXT",
    "LICENSE.TXT", "NTABLE.EXE", "NTABLE.TXT", "README.TXT", "REALSTEP.EXE", "REALSTEP.TXT"};

// The release's time, the Debian changelog's latest entry, 2026-12-20 12:00:00 UTC, as DOS writes
// it: years since 1980, month, day; hours, minutes, seconds / 2.
constexpr uint16_t fixed_date = (2026 - 1980) << 9 | 12 << 5 | 20;
constexpr uint16_t fixed_time = 12 << 11;

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Packs the zip once more into folder, from a copy of the sources whose files are a day older (and
// whose README is readme, where one is given), with the clock of another time zone and another
// umask. Its files, unpacked, go in folder/stage.
harness::command_result pack_from_a_copy(const std::string& folder, const std::string* readme = nullptr) {
    const fs::path sources = folder + "/sources";
    fs::create_directories(sources / "man/man1");
    fs::create_directories(sources / "packaging/debian");
    for (const char* file : {"README.md", "LICENSE", "packaging/debian/changelog"})
        fs::copy_file(source_dir + "/" + file, sources / file);
    if (readme != nullptr) std::ofstream(sources / "README.md", std::ios::binary | std::ios::trunc) << *readme;
    std::vector<std::string> command = {"sh", "-c", "umask 077 && exec \"$@\"", "pack", "env",
                                        "TZ=Pacific/Auckland", source_dir + "/packaging/pack", "dos-zip",
                                        folder + "/again.zip", sources.string()};
    for (const auto& program : programs) {
        fs::copy_file(source_dir + "/man/man1/" + program + ".1", sources / "man/man1" / (program + ".1"));
        std::string name = program;
        for (auto& c : name) c = static_cast<char>(toupper(c));
        command.push_back(dos_build + "/bin/" + name + ".EXE");
    }
    for (const auto& file : fs::recursive_directory_iterator(sources))
        fs::last_write_time(file.path(), fs::file_time_type::clock::now() - std::chrono::hours(24));
    return run_command(command);
}

std::string pack_again(const std::string& folder) {
    auto packed = pack_from_a_copy(folder);
    EXPECT_EQ(packed.status, 0) << packed.output;
    auto unpacked = run_command({"unzip", "-q", "-d", folder + "/stage", folder + "/again.zip"});
    EXPECT_EQ(unpacked.status, 0) << unpacked.output;
    return contents(folder + "/again.zip");
}

class the_dos_zip : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("zip");
        REQUIRE_TOOL("unzip");
        REQUIRE_TOOL("groff");
        ASSERT_TRUE(fs::is_regular_file(DAYSTEP_DOS_ZIP)) << DAYSTEP_DOS_ZIP << ": run the dos preset first";
        zip = contents(DAYSTEP_DOS_ZIP);
        entries = zip_directory::read_directory(zip);
    }

    const zip_directory::entry* find(const std::string& name) const {
        for (const auto& entry : entries)
            if (entry.name == name) return &entry;
        return nullptr;
    }

    std::string zip;
    std::vector<zip_directory::entry> entries;
};

TEST_F(the_dos_zip, holds_each_file_under_its_8_3_name_in_sorted_order_with_one_fixed_time) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.dos_date, fixed_date) << entry.name;
        EXPECT_EQ(entry.dos_time, fixed_time) << entry.name;
        EXPECT_EQ(entry.extra_length, 0) << entry.name << ": an extra field (owner, times)";
    }
    EXPECT_EQ(names, names_in_order);
}

TEST_F(the_dos_zip, holds_the_programs_as_built) {
    for (const auto& program : programs) {
        std::string name = program;
        for (auto& c : name) c = static_cast<char>(toupper(c));
        name += ".EXE";
        SCOPED_TRACE(name);
        const auto* entry = find(name);
        ASSERT_NE(entry, nullptr);
        const std::string built = contents(dos_build + "/bin/" + name);
        EXPECT_EQ(entry->size, built.size());
        EXPECT_EQ(entry->crc32, zip_directory::crc32_of(built));
    }
}

TEST_F(the_dos_zip, packed_again_from_other_file_times_in_another_zone_gives_the_same_bytes) {
    harness::scratch_folder folder;
    EXPECT_TRUE(pack_again(folder.path()) == zip) << "the zips differ";
}

TEST_F(the_dos_zip, texts_are_code_page_437_with_cr_lf_and_no_overstrike) {
    harness::scratch_folder folder;
    ASSERT_TRUE(pack_again(folder.path()) == zip);
    for (const auto& entry : entries) {
        if (entry.name.ends_with(".EXE")) continue;
        SCOPED_TRACE(entry.name);
        const std::string text = contents(folder.path() + "/stage/" + entry.name);
        EXPECT_EQ(entry.crc32, zip_directory::crc32_of(text)) << "the staged file is not the zipped one";
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(text.ends_with("\r\n"));
        for (size_t at = 0, line_start = 0; at < text.size(); ++at) {
            if (text[at] == '\r') {
                ASSERT_LE(at - line_start, 79u) << "a line of more than 79 columns at " << line_start;
                line_start = at + 2;
            }
            if (text[at] == '\n') ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a lone LF at " << at;
            if (text[at] == '\r') ASSERT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << "a lone CR at " << at;
            ASSERT_NE(text[at], '\b') << "overstrike at " << at;
            ASSERT_NE(text[at], '\x1b') << "an escape sequence at " << at;
        }
    }
    // README's characters: those that code page 437 has as one byte each (micro sign E6h,
    // less-or-equal F3h), those that it lacks in words; no other byte above 127 is left of UTF-8.
    const std::string readme = contents(source_dir + "/README.md");
    const std::string converted = contents(folder.path() + "/stage/README.TXT");
    EXPECT_EQ(occurrences(converted, "\xE6"), occurrences(readme, "µ"));
    EXPECT_EQ(occurrences(converted, "\xF3"), occurrences(readme, "≤"));
    size_t high_bytes = 0;
    for (unsigned char c : converted) high_bytes += c > 127;
    EXPECT_EQ(high_bytes, occurrences(readme, "µ") + occurrences(readme, "≤"));
    EXPECT_EQ(occurrences(converted, "missed"), occurrences(readme, "missed") + occurrences(readme, "✗"));
    for (const auto& program : programs) {
        std::string name = program;
        for (auto& c : name) c = static_cast<char>(toupper(c));
        const std::string page = contents(folder.path() + "/stage/" + name + ".TXT");
        EXPECT_NE(page.find("\r\nEXIT STATUS\r\n"), std::string::npos) << name;
        EXPECT_NE(page.find("\r\nDOS\r\n"), std::string::npos) << name;
    }
}

// A DOS screen shows 79 columns and a cursor after them: a line of 80 is refused, whatever the
// text. Columns are code page 437 characters, not the UTF-8 bytes of the source.
TEST_F(the_dos_zip, refuses_a_text_with_a_line_over_79_columns) {
    struct row {
        const char* line;
        bool accepted;
    } rows[] = {
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", true},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxµ", true},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxµ", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        harness::scratch_folder folder;
        const std::string readme = std::string("# daystep\n\n") + r.line + "\n";
        auto packed = pack_from_a_copy(folder.path(), &readme);
        if (r.accepted) {
            EXPECT_EQ(packed.status, 0) << packed.output;
        } else {
            EXPECT_NE(packed.status, 0);
            EXPECT_NE(packed.output.find("README.md: line 3 has 80 columns, over the 79"), std::string::npos)
                << packed.output;
        }
    }
}

// The build's zip rule depends on the changelog: after a new entry the zip is made again, with the
// new entry's time and the entry in CHANGES.TXT. (A build of the DOS programs from a copy of the
// tree, in a folder of its own.)
TEST_F(the_dos_zip, is_made_again_by_the_build_after_a_new_changelog_entry) {
    REQUIRE_TOOL("tar");
    harness::scratch_folder scratch;
    const std::string tree = scratch.path() + "/tree";
    fs::create_directories(tree);
    auto copied = run_command({"sh", "-c", "tar -C \"$0\" --exclude=./build --exclude=./.git -cf - . | tar -C \"$1\" -xf -",
                               source_dir, tree});
    ASSERT_EQ(copied.status, 0) << copied.output;
    const std::string zip = tree + "/build/dos/daystep-" + std::string(DAYSTEP_VERSION) + "-dos.zip";
    const std::vector<std::string> build = {"sh", "-c", "cd \"$0\" && cmake --preset dos >/dev/null && "
                                            "cmake --build build/dos -j4 --target dos_zip", tree};
    auto built = run_command(build);
    ASSERT_EQ(built.status, 0) << built.output;
    const std::string before = contents(zip);
    ASSERT_FALSE(before.empty());

    const std::string changelog = tree + "/packaging/debian/changelog";
    const std::string entry = "daystep (" DAYSTEP_VERSION ") unstable; urgency=medium\n\n  * A new entry.\n\n"
                              " -- The daystep developers <daystep@example.org>  Mon, 21 Dec 2026 12:00:00 +0000\n\n";
    const std::string old_entries = contents(changelog);
    std::ofstream(changelog, std::ios::binary | std::ios::trunc) << entry << old_entries;
    auto rebuilt = run_command(build);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
    const std::string after = contents(zip);
    ASSERT_FALSE(after == before) << "the zip was not made again";
    for (const auto& e : zip_directory::read_directory(after)) {
        EXPECT_EQ(e.dos_date, fixed_date + 1) << e.name << ": not the new entry's day";
        EXPECT_EQ(e.dos_time, fixed_time) << e.name;
    }
    auto changes = run_command({"unzip", "-p", zip, "CHANGES.TXT"});
    EXPECT_TRUE(changes.output.starts_with("daystep " DAYSTEP_VERSION " (2026-12-21)\r\n\r\n  * A new entry.\r\n"))
        << changes.output;
}

}  // namespace
