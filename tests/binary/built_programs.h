// The programs that the binary tests look at, and what the tests need to know of their builds.
#pragma once

#include <string>
#include <vector>

namespace binary {

// The names of the six programs of a Linux build.
const std::vector<std::string>& all_programs();

// The program as this test build links it: dynamically, against glibc.
std::string dynamic_build_path(const std::string& program);

// Whether the programs under test are static musl programs: musl's start-up routine is in them.
bool programs_under_test_are_musl();

// The lines that a tool (readelf, nm) writes about a binary.
std::vector<std::string> tool_output(const std::vector<std::string>& tool,
                                     const std::string& binary);

std::vector<std::string> lines_of(const std::string& text);

}  // namespace binary

// Skips a test of the musl release programs with one loud line when the programs under test are
// something else; with CI=true, where the release build is musl, that is a failure.
#define REQUIRE_MUSL_PROGRAMS()                                                                \
    do {                                                                                       \
        if (!::binary::programs_under_test_are_musl()) {                                       \
            const char* ci = getenv("CI");                                                     \
            if (ci != nullptr && std::string(ci) == "true")                                    \
                FAIL() << "the programs under test are not static musl programs, and CI=true"; \
            GTEST_SKIP() << "SKIPPED: the programs under test are not static musl programs";   \
        }                                                                                      \
    } while (0)
