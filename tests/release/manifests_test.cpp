// The Scoop manifest and the winget manifest set made for the two Windows zips, held to the
// fields of their documented schemas (Scoop's manifest schema; winget's version, installer and
// defaultLocale manifests, 1.6.0): each required field present, each value in the form it must
// take, and every address, hash, folder and program that of the zips themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/harness/command.h"
#include "tests/harness/run_program.h"

namespace {

namespace fs = std::filesystem;
using harness::run_command;

// Two small readers turn the generated manifests into plain structures, and the cases compare
// those with facts taken from the zips. The fixture first lists and hashes both zips, then has
// packaging/pack write the manifests from the same two files, so that expected and generated
// values come from one source by separate ways. Both readers are deliberately narrow: JSON beyond
// what they know fails the parse, and YAML lines of another form are collected and make the winget
// case fail. A new construct in a manifest therefore needs its reader extended first.
const std::string base_url = "https://example.org/dl/1/";

// A file that cannot be opened gives an empty string, which the JSON reader refuses and the YAML
// reader turns into a manifest without fields.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A JSON value, as far as a manifest needs: strings, arrays and objects (keys in order).
struct json {
    // Tells which members hold the value: text for a string, items for an array, keys with values
    // for an object. The others stay empty.
    enum { string, array, object } kind = string;
    std::string text;
    std::vector<json> items;
    std::vector<std::string> keys;  // an object's, in order, each with its value in values
    std::vector<json> values;
    // Gives the first value under the key, or null when there is none; an array or a string has no
    // keys and so gives null as well. The pointer goes into values and is good until that vector
    // changes.
    const json* member(const std::string& key) const {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
};

// A strict reader: whatever it does not know (numbers, escapes, trailing text) fails the parse.
class json_reader {
public:
    // Keeps a reference, not a copy, so the text must outlive the reader. Passing contents(...)
    // directly works when read() is called in the same expression, as the Scoop case does.
    explicit json_reader(const std::string& text) : text_(text) {}
    // After the one value only blanks may follow; anything else leaves at_ short of the end and
    // fails.
    bool read(json& value) {
        if (!value_at(value)) return false;
        space();
        return at_ == text_.size();
    }

private:
    void space() {
        while (at_ < text_.size() && isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Skips blanks, then consumes c if it is next. When it is not, only the blanks are gone, so a
    // caller can try another character.
    bool take(char c) {
        space();
        if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
        return false;
    }
    bool string_at(std::string& out) {
        if (!take('"')) return false;
        // Steps through the characters without take(), which would swallow blanks inside the
        // string. An unclosed string runs to the end of the text, where the take() below fails.
        for (; at_ < text_.size() && text_[at_] != '"'; ++at_) {
            // The cast keeps bytes from 128 up, as in UTF-8 text, from counting as negative and
            // being refused as control characters.
            if (text_[at_] == '\\' || static_cast<unsigned char>(text_[at_]) < 32) return false;
            out += text_[at_];
        }
        return take('"');
    }
    bool value_at(json& value) {
        space();
        if (take('[')) {
            value.kind = json::array;
            if (take(']')) return true;
            // A comma must be followed by another value: in ["a",] the second round meets ']',
            // which begins no value, and the parse fails.
            do {
                value.items.emplace_back();
                // The reference to the new last item stays good during the recursion, which adds
                // only to that item's own vectors.
                if (!value_at(value.items.back())) return false;
            } while (take(','));
            return take(']');
        }
        if (take('{')) {
            value.kind = json::object;
            if (take('}')) return true;
            do {
                std::string key;
                if (!string_at(key) || !take(':')) return false;
                // keys and values grow together, so the same index finds a name and its value.
                value.keys.push_back(key);
                value.values.emplace_back();
                if (!value_at(value.values.back())) return false;
            } while (take(','));
            return take('}');
        }
        // Neither bracket was found, so the value must be a string; a bare number or true fails at
        // the missing quote.
        value.kind = json::string;
        return string_at(value.text);
    }
    const std::string& text_;
    size_t at_ = 0;
};

struct windows_zip {
    std::string path, top, sha256;
    std::vector<std::string> programs;  // the .exe files under its top folder, by name
};

// The build folder and the zip's name call the architecture differently, hence two arguments:
// "x86_64" and "64bit" give build/windows-x86_64/ and a name ending in -windows-64bit.zip. Nothing
// here checks that the zip exists; SetUp does so afterwards, with the path made here.
windows_zip zip_of(const std::string& arch, const std::string& words) {
    windows_zip zip;
    zip.top = "daystep-" DAYSTEP_VERSION "-windows-" + words;
    zip.path = std::string(DAYSTEP_SOURCE_DIR "/build/windows-") + arch + "/" + zip.top + ".zip";
    auto sum = run_command({"sha256sum", zip.path});
    // sha256sum prints 64 hexadecimal digits before the file name.
    zip.sha256 = sum.output.substr(0, 64);
    std::istringstream listing(run_command({"unzip", "-Z1", zip.path}).output);
    // Keeps the part after the top folder and its slash, in the zip's own order. That order
    // counts, since the cases compare lists and not sets.
    for (std::string line; std::getline(listing, line);)
        if (line.starts_with(zip.top + "/") && line.ends_with(".exe")) zip.programs.push_back(line.substr(zip.top.size() + 1));
    return zip;
}

class manifests : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("unzip");
        REQUIRE_TOOL("sha256sum");
        zip32 = zip_of("i686", "32bit");
        zip64 = zip_of("x86_64", "64bit");
        REQUIRE_TOOL(zip32.path);
        REQUIRE_TOOL(zip64.path);
        // With no programs, the comparisons of program lists could pass on empty lists.
        ASSERT_FALSE(zip64.programs.empty());
        // The arguments go by position, the 32-bit zip before the 64-bit one. The description and
        // the two addresses are looked for again in the cases below.
        auto made = run_command({DAYSTEP_SOURCE_DIR "/packaging/pack", "manifests", folder.path(), DAYSTEP_SOURCE_DIR,
                                 DAYSTEP_VERSION, "Six small programs", "https://example.org/", base_url,
                                 zip32.path, zip64.path});
        ASSERT_EQ(made.status, 0) << made.output;
    }
    harness::scratch_folder folder;
    windows_zip zip32, zip64;
};

TEST_F(manifests, scoop_names_each_zip_its_hash_its_folder_and_the_programs) {
    json manifest;
    ASSERT_TRUE(json_reader(contents(folder.path() + "/daystep.json")).read(manifest));
    ASSERT_EQ(manifest.kind, json::object);
    // The schema's top-level properties (it allows no others); homepage, license and version are
    // required.
    const std::set<std::string> known = {"version", "description", "homepage", "license", "architecture", "bin",
                                         "extract_dir", "url", "hash", "notes", "depends", "shortcuts",
                                         "checkver", "autoupdate", "env_add_path", "persist"};
    for (const auto& key : manifest.keys) EXPECT_EQ(known.count(key), 1u) << key;
    // Fatal, because the lines below dereference what member() returns.
    for (const char* key : {"version", "description", "homepage", "license", "architecture", "bin"})
        ASSERT_NE(manifest.member(key), nullptr) << key;
    EXPECT_EQ(manifest.member("version")->text, DAYSTEP_VERSION);
    EXPECT_EQ(manifest.member("license")->text, "MIT");
    EXPECT_EQ(manifest.member("homepage")->text, "https://example.org/");
    const json& architecture = *manifest.member("architecture");
    ASSERT_EQ(architecture.keys.size(), 2u);
    for (const auto& [key, zip] : {std::pair{"64bit", zip64}, std::pair{"32bit", zip32}}) {
        SCOPED_TRACE(key);
        const json* build = architecture.member(key);
        ASSERT_NE(build, nullptr);
        ASSERT_EQ(build->kind, json::object);
        for (const char* field : {"url", "hash", "extract_dir"}) ASSERT_NE(build->member(field), nullptr) << field;
        EXPECT_EQ(build->member("url")->text, base_url + zip.top + ".zip");
        EXPECT_EQ(build->member("hash")->text, zip.sha256);
        EXPECT_EQ(build->member("extract_dir")->text, zip.top);
    }
    // The list of programs stands once, outside the two architectures, and is held to the 64-bit
    // zip. An entry that is not a string has an empty text and so fails the comparison.
    std::vector<std::string> bin;
    for (const auto& item : manifest.member("bin")->items) bin.push_back(item.text);
    EXPECT_EQ(bin, zip64.programs);
}

// A winget manifest in the form written here: top-level "Key: value" lines, and lists of
// "- Key: value" items whose further keys are indented by two.
struct yaml_item {
    std::map<std::string, std::string> fields;
    std::vector<std::map<std::string, std::string>> nested;  // NestedInstallerFiles
};
struct yaml_manifest {
    std::map<std::string, std::string> fields;
    std::vector<yaml_item> installers;
    std::vector<std::string> unread;  // lines of another form
};

// Sorts each line by the column where its key starts and by whether a dash opens it. Nested lines
// are attached to the last item opened, so the order of lines matters, and a line with no item to
// belong to goes to unread.
yaml_manifest read_yaml(const std::string& text) {
    yaml_manifest manifest;
    std::istringstream lines(text);
    // The groups are the leading blanks, the dash, the key and the value. The value may be
    // missing, as in a heading that opens a list; if present, a blank must part it from the colon.
    // An empty line does not match and ends in unread.
    const std::regex field("( *)(- )?([A-Za-z0-9]+):(?: (.*))?");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (line.starts_with("#")) continue;
        if (!std::regex_match(line, m, field)) {
            manifest.unread.push_back(line);
            continue;
        }
        // The dash and its blank count as indentation, so the first key of an item gets the same
        // number as the keys below it: "- Key: a" gives 0 + 2, "  Key: b" gives 2 + 0, and "  -
        // Key: c" gives 2 + 2.
        const size_t indent = m[1].length() + (m[2].matched ? 2 : 0);
        const std::string key = m[3], value = m[4];
        if (indent == 0) {
            manifest.fields[key] = value;
        } else if (indent == 2 && m[2].matched && m[1].length() == 0) {
            manifest.installers.emplace_back();
            manifest.installers.back().fields[key] = value;
        } else if (indent == 2 && !manifest.installers.empty()) {
            manifest.installers.back().fields[key] = value;
        } else if (indent == 4 && m[2].matched && !manifest.installers.empty()) {
            manifest.installers.back().nested.push_back({{key, value}});
        } else if (indent == 4 && !manifest.installers.empty() && !manifest.installers.back().nested.empty()) {
            manifest.installers.back().nested.back()[key] = value;
        } else {
            manifest.unread.push_back(line);
        }
    }
    return manifest;
}

TEST_F(manifests, winget_set_has_the_three_manifests_with_their_required_fields) {
    const std::string id = "Daystep.Daystep";
    const auto version = read_yaml(contents(folder.path() + "/winget/" + id + ".yaml"));
    const auto installer = read_yaml(contents(folder.path() + "/winget/" + id + ".installer.yaml"));
    const auto locale = read_yaml(contents(folder.path() + "/winget/" + id + ".locale.en-US.yaml"));
    // Two to eight parts joined by dots, each of 1 to 32 characters other than dots, blanks and
    // those that Windows forbids in file names.
    const std::regex identifier("[^.\\s\\\\/:*?\"<>|]{1,32}(\\.[^.\\s\\\\/:*?\"<>|]{1,32}){1,7}");
    for (const auto& [manifest, type] : {std::pair{&version, "version"}, std::pair{&installer, "installer"},
                                         std::pair{&locale, "defaultLocale"}}) {
        SCOPED_TRACE(type);
        // gtest evaluates the streamed message only on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(manifest->unread.empty()) << manifest->unread.front();
        // at() throws on a missing key, which gtest reports as a failure of the case.
        EXPECT_EQ(manifest->fields.at("PackageIdentifier"), id);
        EXPECT_TRUE(std::regex_match(id, identifier));
        EXPECT_EQ(manifest->fields.at("PackageVersion"), DAYSTEP_VERSION);
        EXPECT_EQ(manifest->fields.at("ManifestType"), type);
        EXPECT_EQ(manifest->fields.at("ManifestVersion"), "1.6.0");
    }
    EXPECT_EQ(version.fields.at("DefaultLocale"), "en-US");
    EXPECT_EQ(locale.fields.at("PackageLocale"), "en-US");
    // A missing field counts as length 0, so it fails with its name in the message and does not
    // throw.
    for (const char* field : {"Publisher", "PackageName", "License", "ShortDescription"})
        EXPECT_GE(locale.fields.count(field) ? locale.fields.at(field).size() : 0u, 2u) << field;
    EXPECT_EQ(locale.fields.at("License"), "MIT");
    EXPECT_EQ(locale.fields.at("ShortDescription"), "Six small programs");

    EXPECT_EQ(installer.fields.at("InstallerType"), "zip");
    EXPECT_EQ(installer.fields.at("NestedInstallerType"), "portable");
    EXPECT_TRUE(std::regex_match(installer.fields.at("ReleaseDate"), std::regex("\\d{4}-\\d{2}-\\d{2}")));
    ASSERT_EQ(installer.installers.size(), 2u);
    // Matched by position: the x64 installer must come first, though pack is given the 32-bit zip
    // first.
    for (const auto& [item, zip, architecture] :
         {std::tuple{installer.installers[0], zip64, "x64"}, std::tuple{installer.installers[1], zip32, "x86"}}) {
        SCOPED_TRACE(architecture);
        EXPECT_EQ(item.fields.at("Architecture"), architecture);
        EXPECT_EQ(item.fields.at("InstallerUrl"), base_url + zip.top + ".zip");
        std::string hash = zip.sha256;
        // The winget manifest has the hash in capitals, while sha256sum prints small letters, the
        // form the Scoop case expects.
        for (auto& c : hash) c = static_cast<char>(toupper(c));
        EXPECT_EQ(item.fields.at("InstallerSha256"), hash);
        // The heading line is itself read as a field with an empty value; the files below it are
        // in nested.
        EXPECT_EQ(item.fields.count("NestedInstallerFiles"), 1u);
        std::vector<std::string> paths, aliases;
        for (const auto& file : item.nested) {
            paths.push_back(file.at("RelativeFilePath"));
            aliases.push_back(file.at("PortableCommandAlias"));
        }
        std::vector<std::string> expected_paths, expected_aliases;
        for (const auto& program : zip.programs) {
            // The path inside the zip is written with a backslash, though the zip's listing has
            // slashes.
            expected_paths.push_back(zip.top + "\\" + program);
            // Cuts the four characters of ".exe", which zip_of made sure each name ends in:
            // days32.exe becomes days32.
            expected_aliases.push_back(program.substr(0, program.size() - 4));
        }
        EXPECT_EQ(paths, expected_paths);
        EXPECT_EQ(aliases, expected_aliases);
    }
}

}  // namespace
