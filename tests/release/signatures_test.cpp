// Who made a download: the release signed with --sign KEY (a throwaway key, made by
// make_releases.sh in a GNUPGHOME of its own). gpgv, given only the release's public key, accepts
// SHA256SUMS.asc for SHA256SUMS and refuses it once one byte of SHA256SUMS changes; sha256sum -c
// then refuses a download whose bytes changed. The armored key is the binary one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/harness/command.h"
#include "tests/release/release_folder.h"

namespace {

namespace fs = std::filesystem;
using harness::run_command;
using namespace release_tests;

class signatures : public made_release {};

// gpgv with the release's key alone, and a home of its own: nothing of a keyring is trusted.
harness::command_result gpgv_checks(const std::string& signature, const std::string& signed_file) {
    harness::scratch_folder home;
    return run_command({"gpgv", "--homedir", home.path(), "--keyring", first + "/daystep-release-key.gpg", signature,
                        signed_file});
}

TEST_F(signatures, gpgv_accepts_sha256sums_as_released_and_refuses_it_changed_by_one_byte) {
    REQUIRE_TOOL("gpgv");
    auto accepted = gpgv_checks(first + "/SHA256SUMS.asc", first + "/SHA256SUMS");
    EXPECT_EQ(accepted.status, 0) << accepted.output;
    EXPECT_NE(accepted.output.find("Good signature from \"daystep release test"), std::string::npos) << accepted.output;

    const std::string sums = contents(first + "/SHA256SUMS");
    ASSERT_GT(sums.size(), 100u);
    harness::scratch_folder changed;
    struct change {
        const char* what;
        size_t at;
    } changes[] = {{"a hash's first digit", 0}, {"a name's letter", 70}, {"the last line end", sums.size() - 1}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        std::string edited = sums;
        edited[c.at] = edited[c.at] == '0' ? '1' : '0';
        write_file(changed.path() + "/SHA256SUMS", edited);
        auto refused = gpgv_checks(first + "/SHA256SUMS.asc", changed.path() + "/SHA256SUMS");
        EXPECT_NE(refused.status, 0) << refused.output;
        EXPECT_NE(refused.output.find("BAD signature"), std::string::npos) << refused.output;
    }
}

TEST_F(signatures, sha256sum_refuses_a_download_changed_after_the_release) {
    harness::scratch_folder copy;
    fs::copy(first, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string deb = copy.path() + "/daystep_" + version + "_amd64.deb";
    std::string bytes = contents(deb);
    ASSERT_FALSE(bytes.empty());
    bytes[bytes.size() / 2] ^= 1;
    write_file(deb, bytes);
    auto checked = run_command({"sh", "-c", "cd \"$0\" && sha256sum -c --quiet SHA256SUMS", copy.path()});
    EXPECT_NE(checked.status, 0);
    EXPECT_EQ(checked.output, "daystep_" + version + "_amd64.deb: FAILED\n"
                              "sha256sum: WARNING: 1 computed checksum did NOT match\n");
}

TEST_F(signatures, the_armored_key_is_the_binary_key) {
    REQUIRE_TOOL("gpg");
    harness::scratch_folder home;
    auto dearmored = run_command({"sh", "-c", "gpg --homedir \"$2\" --dearmor < \"$0\" | cmp - \"$1\"",
                                  first + "/daystep-release-key.asc", first + "/daystep-release-key.gpg", home.path()});
    EXPECT_EQ(dearmored.status, 0) << dearmored.output;
    EXPECT_TRUE(contents(first + "/daystep-release-key.asc").starts_with("-----BEGIN PGP PUBLIC KEY BLOCK-----\n"));
}

// With no key named the sums are made alone, said in one loud line: no signature and no key beside
// them.
TEST(unsigned_sums, are_made_over_every_file_with_no_signature_and_one_loud_line) {
    harness::scratch_folder folder;
    fs::create_directories(folder.path() + "/winget");
    write_file(folder.path() + "/b.zip", "b");
    write_file(folder.path() + "/winget/a.yaml", "a");
    auto made = run_command({DAYSTEP_SOURCE_DIR "/packaging/sign", "sums", folder.path()});
    EXPECT_EQ(made.status, 0);
    EXPECT_TRUE(made.output.starts_with("!!! sign: no key named (scripts/release --sign KEY): SHA256SUMS is not signed"))
        << made.output;
    EXPECT_EQ(std::count(made.output.begin(), made.output.end(), '\n'), 1) << made.output;
    EXPECT_EQ(contents(folder.path() + "/SHA256SUMS"),
              "3e23e8160039594a33894f6564e1b1348bbd7a0088d42c4acb73eeaed59c009d  b.zip\n"
              "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb  winget/a.yaml\n");
    EXPECT_FALSE(fs::exists(folder.path() + "/SHA256SUMS.asc"));
    EXPECT_FALSE(fs::exists(folder.path() + "/daystep-release-key.gpg"));
}

}  // namespace
