// zembra's Windows builds (32-bit and 64-bit, from the windows-i686 and windows-x86_64 presets)
// run under Wine: the shared case table over files and pipes, failing streams, a processor fault
// through the exception filter, the report's places, and the libraries the programs import.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <tuple>

#include "tests/harness/run_program.h"
#include "tests/zembra/case_table.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;
using zembra_cases::reported_error;

struct windows_build {
    const char* name;    // the preset's architecture, windows-<name>
    const char* target;  // the cross toolchain's target
    const char* loader;  // Wine's loader for the programs' word size
};

const windows_build i686{"i686", "i686-w64-mingw32", "/usr/lib/wine/wine"};
const windows_build x86_64{"x86_64", "x86_64-w64-mingw32", "/usr/lib/wine/wine64"};

// Shown in the names of the parameterised tests.
void PrintTo(const windows_build& build, std::ostream* out) { *out << build.name; }

std::string windows_program(const windows_build& build, const std::string& name) {
    return std::string(DAYSTEP_WINDOWS_BUILDS) + "/windows-" + build.name + "/bin/" + name + ".exe";
}

const std::string wine_prefix = DAYSTEP_WINE_PREFIX;

// Makes this build's Wine prefix once (15 to 30 s). The test processes that CTest runs side by
// side take a lock, so only the first makes it and the others wait for it. Wine's .NET and HTML
// engines are left out: nothing here needs them, and their installers would ask on a display.
bool make_wine_prefix() {
    const std::string ready = wine_prefix + "/made";
    int lock = open((wine_prefix + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) return false;
    bool made = access(ready.c_str(), F_OK) == 0;
    if (!made) {
        const std::string environment = "WINEPREFIX='" + wine_prefix + "' WINEDEBUG=-all ";
        const std::string command = environment + "WINEDLLOVERRIDES='mscoree,mshtml=' " +
                                    "wineboot -i >/dev/null 2>&1 && " + environment +
                                    "wineserver -w && touch '" + ready + "'";
        made = system(command.c_str()) == 0;
    }
    close(lock);
    return made;
}

// Everything a run under Wine needs but the streams. A cold start of Wine (its server and
// services) can take seconds on a busy machine, hence the generous time limit.
run_options under_wine(const windows_build& build) {
    run_options options;
    options.launcher = {build.loader};
    options.environment = {"WINEPREFIX=" + wine_prefix, "WINEDEBUG=-all"};
    options.timeout_ms = 120000;
    return options;
}

// Skips (or, with CI=true, fails) when Wine or the Windows build is missing; then makes the prefix.
#define REQUIRE_WINE_AND(build, program)                                         \
    do {                                                                         \
        REQUIRE_TOOL((build).loader);                                            \
        REQUIRE_TOOL(program);                                                   \
        ASSERT_TRUE(make_wine_prefix()) << "no Wine prefix at " << wine_prefix;  \
    } while (0)

struct report {
    int error = -1;  // -1 when the bytes are not exactly one report
    uint32_t place = 0;
    uint32_t caller = 0;
};

report read_report(const std::string& out) {
    std::smatch match;
    report r;
    if (!std::regex_match(out, match, zembra_cases::report_form)) return r;
    r.error = std::stoi(match[1]);
    r.place = static_cast<uint32_t>(std::stoul(match[2], nullptr, 16));
    r.caller = static_cast<uint32_t>(std::stoul(match[3], nullptr, 16));
    return r;
}

// The size of a program's image in memory, from its PE header: every offset into the image lies
// below it.
uint32_t image_size(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    auto word_at = [&](size_t at) {
        uint32_t word = 0;
        if (at + 4 <= bytes.size()) memcpy(&word, bytes.data() + at, 4);
        return word;
    };
    const uint32_t pe_header = word_at(0x3C);
    // The signature (4 bytes) and the file header (20), then the optional header, whose
    // SizeOfImage is at 56 in the 32-bit and the 64-bit form alike.
    return word_at(pe_header + 4 + 20 + 56);
}

struct stream_pairing {
    const char* name;
    input_kind input;
    output_kind output;
};

void PrintTo(const stream_pairing& pairing, std::ostream* out) { *out << pairing.name; }

const stream_pairing pairings[] = {
    {"pipe_to_pipe", input_kind::bytes, output_kind::pipe},
    {"file_to_file", input_kind::file, output_kind::file},
    {"file_to_pipe", input_kind::file, output_kind::pipe},
    {"pipe_to_file", input_kind::bytes, output_kind::file},
};

class zembra_case_table
    : public ::testing::TestWithParam<std::tuple<windows_build, stream_pairing>> {};

TEST_P(zembra_case_table, gives_the_same_bytes_and_status_as_every_build) {
    const auto& [build, pairing] = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    REQUIRE_WINE_AND(build, zembra);
    for (const auto& row : zembra_cases::load()) {
        SCOPED_TRACE("input \"" + harness::escaped(row.input) + "\"");
        run_options options = under_wine(build);
        options.input = pairing.input;
        options.output = pairing.output;
        options.stdin_bytes = row.input;
        zembra_cases::expect_row(row, harness::run(zembra, options));
    }
}

INSTANTIATE_TEST_SUITE_P(
    windows, zembra_case_table,
    ::testing::Combine(::testing::Values(i686, x86_64), ::testing::ValuesIn(pairings)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class zembra_under_wine : public ::testing::TestWithParam<windows_build> {};

TEST_P(zembra_under_wine, failing_streams_end_with_their_error) {
    const windows_build& build = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    REQUIRE_WINE_AND(build, zembra);
    for (const auto& row : zembra_cases::failing_streams) {
        SCOPED_TRACE(row.name);
        run_options options = under_wine(build);
        options.input = row.input;
        options.output = row.output;
        options.stdin_bytes = "27";
        auto result = harness::run(zembra, options);
        EXPECT_EQ(result.status, row.status);
        if (row.output == output_kind::pipe) EXPECT_EQ(reported_error(result.out), row.status);
        EXPECT_EQ(result.err, "");
    }
}

TEST_P(zembra_under_wine, division_by_zero_through_the_exception_filter_is_error_200) {
    const windows_build& build = GetParam();
    const std::string fixture = windows_program(build, "win32_divide_by_zero");
    REQUIRE_WINE_AND(build, fixture);
    run_options options = under_wine(build);
    options.stdin_bytes = "0";
    auto result = harness::run(fixture, options);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(reported_error(result.out), 200) << harness::escaped(result.out);
    EXPECT_EQ(result.err, "");
}

TEST_P(zembra_under_wine, report_places_are_offsets_into_the_image_the_same_from_run_to_run) {
    const windows_build& build = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    REQUIRE_WINE_AND(build, zembra);
    auto report_for = [&](const std::string& input, input_kind kind) {
        run_options options = under_wine(build);
        options.input = kind;
        options.stdin_bytes = input;
        return read_report(harness::run(zembra, options).out);
    };
    const report invalid = report_for("abc", input_kind::bytes);
    const report again = report_for("abc", input_kind::file);
    const report overflow = report_for("9223372036854775807", input_kind::bytes);
    ASSERT_EQ(invalid.error, 106);
    ASSERT_EQ(overflow.error, 215);
    EXPECT_EQ(again.place, invalid.place);
    EXPECT_EQ(again.caller, invalid.caller);
    EXPECT_NE(overflow.place, invalid.place);
    EXPECT_EQ(overflow.caller, invalid.caller);  // both raised in the main body
    const uint32_t size = image_size(zembra);
    EXPECT_LT(invalid.place, size);
    EXPECT_LT(overflow.place, size);
    EXPECT_LT(invalid.caller, size);
}

TEST_P(zembra_under_wine, program_imports_only_system_libraries) {
    const windows_build& build = GetParam();
    const std::string zembra = windows_program(build, "zembra");
    const std::string objdump = std::string(build.target) + "-objdump";
    REQUIRE_TOOL(objdump);
    REQUIRE_TOOL(zembra);
    FILE* listing = popen((objdump + " -p '" + zembra + "'").c_str(), "r");
    ASSERT_NE(listing, nullptr);
    std::set<std::string> imported;
    const std::regex import_line("DLL Name: (\\S+)");
    char line[512];
    while (fgets(line, sizeof line, listing) != nullptr) {
        std::cmatch match;
        if (std::regex_search(line, match, import_line)) imported.insert(match[1]);
    }
    ASSERT_EQ(pclose(listing), 0);
    // The kernel's own interface and the C run-time library that ships with Windows.
    const std::set<std::string> system_libraries = {"KERNEL32.dll", "msvcrt.dll"};
    EXPECT_FALSE(imported.empty());
    for (const auto& library : imported) EXPECT_TRUE(system_libraries.count(library)) << library;
}

INSTANTIATE_TEST_SUITE_P(windows, zembra_under_wine, ::testing::Values(i686, x86_64),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
