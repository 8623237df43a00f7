// The programs that the binary tests look at, and what the tests need to know of their builds.
#pragma once

#include <string>
#include <vector>

namespace binary {

// The names of the six programs of a Linux build.
const std::vector<std::string>& all_programs();

// The program as this test build links it: dynamically, against glibc.
std::string dynamic_build_path(const std::string& program);

// Whether the programs under test are the release programs with no C library: the project's own
// C start (_start_c) is in each, and no C library's start.
bool programs_under_test_have_no_c_library();

// The lines that a tool (readelf, nm) writes about a binary.
std::vector<std::string> tool_output(const std::vector<std::string>& tool,
                                     const std::string& binary);

std::vector<std::string> lines_of(const std::string& text);

}  // namespace binary

// Skips a test of the release programs with no C library with one loud line when the programs
// under test are something else (the static glibc build made where nolibc is not installed); with
// CI=true, where the release build has nolibc, that is a failure.
#define REQUIRE_PROGRAMS_WITH_NO_C_LIBRARY()                                                  \
    do {                                                                                      \
        if (!::binary::programs_under_test_have_no_c_library()) {                             \
            const char* ci = getenv("CI");                                                    \
            if (ci != nullptr && std::string(ci) == "true")                                   \
                FAIL() << "the programs under test link a C library, and CI=true";            \
            GTEST_SKIP() << "SKIPPED: the programs under test link a C library (no nolibc)"; \
        }                                                                                     \
    } while (0)
