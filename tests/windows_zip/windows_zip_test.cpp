// The zip of each Windows build: the six programs stripped, README.txt, LICENSE.txt and
// CHANGELOG.txt with CR LF line ends and the text of their sources (the changes as packaging/pack
// makes them from the Debian changelog), each manual page as plain CR LF text, every entry with
// the release's time, in sorted order; and a second build of the same sources gives the same bytes.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/harness/run_program.h"

namespace {

struct zip_build {
    const char* arch;      // the preset's architecture, windows-<arch>
    const char* words;     // the zip's word size
    const char* toolchain;
};

const zip_build builds[] = {
    {"i686", "32bit", "cmake/mingw-i686.cmake"},
    {"x86_64", "64bit", "cmake/mingw-x86_64.cmake"},
};

void PrintTo(const zip_build& build, std::ostream* out) { *out << build.arch; }

const char* const programs[] = {"days16", "days32", "fill300", "ntable", "realstep", "zembra"};

std::string folder_of(const zip_build& build) {
    return std::string("daystep-" DAYSTEP_VERSION "-windows-") + build.words;
}

std::string zip_in(const std::string& build_dir, const zip_build& build) {
    return build_dir + "/" + folder_of(build) + ".zip";
}

std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

std::string member(const std::string& zip, const std::string& name) {
    return command_output("unzip -p '" + zip + "' '" + name + "'");
}

std::string file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Every line ends with CR LF, and taking the CRs away gives back the text.
bool crlf_form_of(const std::string& text, const std::string& original) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
        if (text[i] != '\r') plain += text[i];
    }
    return plain == original;
}

uint32_t word_at(const std::string& bytes, size_t at) {
    uint32_t word = 0;
    if (at + 4 <= bytes.size()) memcpy(&word, bytes.data() + at, 4);
    return word;
}

class windows_zip : public ::testing::TestWithParam<zip_build> {};

TEST_P(windows_zip, holds_the_programs_stripped_and_the_texts_with_cr_lf) {
    const zip_build& build = GetParam();
    const std::string zip = zip_in(std::string(DAYSTEP_SOURCE_DIR "/build/windows-") + build.arch, build);
    REQUIRE_TOOL("unzip");
    REQUIRE_TOOL(zip);
    const std::string folder = folder_of(build) + "/";

    std::vector<std::string> expected = {folder + "CHANGELOG.txt", folder + "LICENSE.txt", folder + "README.txt"};
    for (const char* program : programs) {
        expected.push_back(folder + program + ".exe");
        expected.push_back(folder + program + ".txt");
    }
    // In stored order, sorted by name; no folder entries.
    std::vector<std::string> names;
    std::string listing = command_output("unzip -Z1 '" + zip + "'");
    for (size_t start = 0, end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1)
        names.push_back(listing.substr(start, end - start));
    EXPECT_EQ(names, expected);

    // Every entry has the same time, the release's (the Debian changelog's latest entry).
    const std::string times = command_output("TZ=UTC unzip -Z -T '" + zip + "' | grep '^-' | "
                                             "awk '{print $7}' | sort -u");
    EXPECT_EQ(times, "20261220.120000\n");

    EXPECT_TRUE(crlf_form_of(member(zip, folder + "README.txt"),
                             file_bytes(DAYSTEP_SOURCE_DIR "/README.md")));
    EXPECT_TRUE(crlf_form_of(member(zip, folder + "LICENSE.txt"),
                             file_bytes(DAYSTEP_SOURCE_DIR "/LICENSE")));
    const std::string changes = command_output("'" DAYSTEP_SOURCE_DIR "/packaging/pack' changelog '" DAYSTEP_SOURCE_DIR "'");
    EXPECT_TRUE(changes.starts_with("daystep " DAYSTEP_VERSION " (")) << changes;
    EXPECT_TRUE(crlf_form_of(member(zip, folder + "CHANGELOG.txt"), changes));

    for (const char* program : programs) {
        SCOPED_TRACE(program);
        // A stripped image has no COFF symbols: their count in the file header (after the 4-byte
        // signature, at 12) is 0. No link time is stamped in (at 4).
        const std::string exe = member(zip, folder + program + ".exe");
        const uint32_t pe = word_at(exe, 0x3C);
        ASSERT_EQ(exe.compare(pe, 4, std::string("PE\0\0", 4)), 0);
        EXPECT_EQ(word_at(exe, pe + 4 + 12), 0u);
        EXPECT_EQ(word_at(exe, pe + 4 + 4), 0u);
        EXPECT_EQ(exe.find(".debug"), std::string::npos);

        // The page as plain ASCII text: no overstrike (backspace) and no escape sequence.
        const std::string page = member(zip, folder + program + ".txt");
        EXPECT_NE(page.find("NAME\r\n"), std::string::npos);
        EXPECT_TRUE(std::regex_search(page, std::regex("\r\n +" + std::string(program) + " +- ")));
        for (char c : page) {
            const unsigned char byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte == '\r' || byte == '\n' || (byte >= 32 && byte < 127)) << int{byte};
            if (!(byte == '\r' || byte == '\n' || (byte >= 32 && byte < 127))) break;
        }
        std::string lf_only;
        for (char c : page)
            if (c != '\r') lf_only += c;
        EXPECT_TRUE(crlf_form_of(page, lf_only));
    }
}

// A second build of the same sources, in a folder of its own, makes the same zip byte for byte.
TEST_P(windows_zip, two_builds_give_the_same_bytes) {
    const zip_build& build = GetParam();
    const std::string first = zip_in(std::string(DAYSTEP_SOURCE_DIR "/build/windows-") + build.arch, build);
    REQUIRE_TOOL(std::string(build.arch) + "-w64-mingw32-g++");
    REQUIRE_TOOL(first);
    const std::string second_dir = std::string(DAYSTEP_ZIP_CHECK_DIR) + "/" + build.arch;
    const std::string command =
        "rm -rf '" + second_dir + "' && cmake -S '" DAYSTEP_SOURCE_DIR "' -B '" + second_dir +
        "' -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAYSTEP_INSTALL_RULES=ON -DCMAKE_TOOLCHAIN_FILE='" +
        DAYSTEP_SOURCE_DIR "/" + build.toolchain + "' >/dev/null && cmake --build '" + second_dir +
        "' -j 4 --target windows_zip >/dev/null";
    ASSERT_EQ(system(command.c_str()), 0) << command;
    const std::string second = zip_in(second_dir, build);
    EXPECT_EQ(file_bytes(second).size(), file_bytes(first).size());
    EXPECT_TRUE(file_bytes(second) == file_bytes(first)) << first << " and " << second << " differ";
}

INSTANTIATE_TEST_SUITE_P(windows, windows_zip, ::testing::ValuesIn(builds),
                         [](const auto& info) { return std::string(info.param.arch); });

}  // namespace
