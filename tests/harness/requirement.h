// What a test needs of the machine: a tool, a traced run, the release programs. A test whose need
// is not met says why in one loud line and skips; with CI=true, where every need must be met, it
// fails instead, so that CI never passes without running it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace harness {

// Whether a tool is on the PATH.
bool have_tool(const std::string& name);

inline bool in_ci() {
    const char* ci = getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace harness

// REQUIRE(met, why): skips (or, with CI=true, fails) the test unless `met`; `why` says what is
// missing, for the loud line.
#define REQUIRE(met, why)                                                         \
    do {                                                                          \
        if (!(met)) {                                                             \
            if (::harness::in_ci()) FAIL() << "REQUIRED: " << (why) << ", and CI=true"; \
            GTEST_SKIP() << "SKIPPED: " << (why);                                 \
        }                                                                         \
    } while (0)

// A tool that must be on the PATH.
#define REQUIRE_TOOL(tool) REQUIRE(::harness::have_tool(tool), std::string(tool) + " is not installed")

// A run of the program under strace, which a sandbox may refuse.
#define REQUIRE_TRACED(trace) REQUIRE((trace).traced, "tracing is refused here")
