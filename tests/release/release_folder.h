// What the release tests share: the releases that the test release.made_twice makes (make_releases.sh),
// the seven Linux processors as the release names their downloads, and the skip of a test that
// needs a git checkout.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/requirement.h"

namespace release_tests {

// A Linux processor: its name as uname -m prints it (the tarball's) and its Debian architecture.
struct processor {
    const char* machine;
    const char* architecture;
};
inline void PrintTo(const processor& p, std::ostream* out) { *out << p.machine; }
inline const std::vector<processor> processors = {
    {"x86_64", "amd64"},   {"aarch64", "arm64"},   {"armv7l", "armhf"}, {"i686", "i386"},
    {"riscv64", "riscv64"}, {"ppc64le", "ppc64el"}, {"s390x", "s390x"}};

inline const std::string version = DAYSTEP_VERSION;
inline const std::string made = DAYSTEP_RELEASE_DIR;
inline const std::string first = made + "/first";    // signed, its packages in the apt repository
inline const std::string second = made + "/second";  // made again elsewhere: the same SHA256SUMS
inline const std::string apt_folder = made + "/apt";  // the apt repository of the first
inline const std::string gnupg_home = made + "/gnupg";  // the throwaway key that signed both
inline const std::string key = "release-test@daystep.invalid";

std::string contents(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
std::vector<std::string> lines_of(const std::string& text);

// Whether the source tree is a git checkout (not an unpacked source tarball).
bool in_git_checkout();

// The releases made before these cases, or the skip that made_releases.sh made too.
class made_release : public testing::Test {
protected:
    void SetUp() override;
};

}  // namespace release_tests

// A test that needs a git checkout (the release is made from a commit): in an unpacked source
// tarball it says so in one loud line and skips; with CI=true (CI has git) it fails.
#define REQUIRE_GIT_CHECKOUT()                                                                  \
    REQUIRE(::release_tests::in_git_checkout(),                                                 \
            DAYSTEP_SOURCE_DIR " is not a git checkout (an unpacked source tarball?), which this test needs")
