/*
 * Reads the lines of screens.tsv into test cases and adapts those cases to a given screen or
 * keyboard. The reader splits a line at tabs, expands repeats, then cuts the keys into typed text,
 * named keys and waits. From such a case the other functions derive the view in a lower window or
 * the key words for a BIOS buffer, and compare a shown row with an expected one. Cases are
 * returned by value and the only lasting state is constant tables and patterns, so calls need no
 * order.
 */
#include "tests/ntable/screen_table.h"

#include <stdio.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace ntable_tests {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last part is added here: "a|"
    // gives "a" and "". Empty text gives no parts at all.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// {N*c}: N times the character c.
std::string expand_repeats(const std::string& text) {
    static const std::regex repeat(R"(\{([0-9]+)\*(.)\})");
    std::string expanded;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), repeat), end; it != end; ++it) {
        // Copies the text since the previous match, then the repeat: "a{3*-}b" grows to "a", then
        // "a---", and the append after the loop adds "b".
        expanded.append(last, (*it)[0].first);
        expanded.append(std::stoul((*it)[1].str()), (*it)[2].str()[0]);
        last = (*it)[0].second;
    }
    expanded.append(last, text.cend());
    return expanded;
}

std::vector<table_key> parse_keys(const std::string& field) {
    std::vector<table_key> keys;
    std::string text;
    // Repeats go first, since the loop below would take "{3*x}" for a key's name.
    const std::string expanded = expand_repeats(field);
    for (size_t at = 0; at < expanded.size();) {
        if (expanded[at] != '{') {
            text += expanded[at++];
            continue;
        }
        size_t close = expanded.find('}', at);
        if (close == std::string::npos) throw std::runtime_error("unclosed { in keys: " + field);
        // Text gathered so far is stored before the key, which keeps the typing order:
        // "ab{Enter}{=2,1}" gives the characters "ab", the key Enter and a wait for row 2, column
        // 1.
        if (!text.empty()) keys.push_back({table_key::characters, text});
        text.clear();
        std::string inside = expanded.substr(at + 1, close - at - 1);
        table_key k = {table_key::named, inside};
        if (!inside.empty() && inside[0] == '=') {
            k.what = table_key::wait;
            if (sscanf(inside.c_str() + 1, "%d,%d", &k.row, &k.column) != 2)
                throw std::runtime_error("a wait is {=R,C}: " + field);
        }
        keys.push_back(k);
        at = close + 1;
    }
    if (!text.empty()) keys.push_back({table_key::characters, text});
    return keys;
}

}  // namespace

std::vector<screen_case> screen_table() {
    const std::string path = std::string(DAYSTEP_SOURCE_DIR) + "/tests/ntable/screens.tsv";
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::vector<screen_case> table;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = split(line, '\t');
        screen_case c;
        // The count is tested first, so that fields[3] is read only when it exists.
        if (fields.size() != 5 || sscanf(fields[3].c_str(), "%d,%d", &c.row, &c.column) != 2)
            throw std::runtime_error("malformed line in screens.tsv: " + line);
        c.name = fields[0];
        c.keys = parse_keys(fields[1]);
        // Expanding before splitting lets a repeat make blank rows: "a{3*|}b" gives "a", two empty
        // rows and "b".
        c.rows = split(expand_repeats(fields[2]), '|');
        c.status = std::stoi(fields[4]);
        table.push_back(c);
    }
    return table;
}

screen_case on_window_of(const screen_case& c, int rows) {
    screen_case shown = c;
    // With 10 rows and the cursor at row 12, 2 rows have scrolled off and the cursor shows at row
    // 10; a cursor at row 10 or above scrolls nothing.
    const size_t scrolled = static_cast<size_t>(std::max(0, c.row - rows));
    // A case may list fewer rows than have scrolled off, so the erase is held to the rows there
    // are.
    shown.rows.erase(shown.rows.begin(), shown.rows.begin() + static_cast<long>(std::min(scrolled, c.rows.size())));
    shown.row = std::min(c.row, rows);
    for (auto& k : shown.keys)
        if (k.what == table_key::wait) k.row = std::min(k.row, rows);
    return shown;
}

uint16_t bios_word(const std::string& name) {
    static const struct {
        const char* name;
        uint16_t word;
    } words[] = {
        {"Enter", 0x1C0D}, {"BSpace", 0x0E08}, {"Tab", 0x0F09}, {"Escape", 0x011B}, {"C-c", 0x2E03},
        {"C-z", 0x2C1A},   {"F1", 0x3B00},     {"F12", 0x8600}, {"Up", 0x4800},     {"Left", 0x4BE0},
        {"Home", 0x47E0},
    };
    for (const auto& w : words)
        if (name == w.name) return w.word;
    throw std::runtime_error("no BIOS key word for " + name);
}

std::vector<uint16_t> bios_words(const std::vector<table_key>& keys, uint16_t break_word) {
    std::vector<uint16_t> words;
    for (const auto& k : keys) {
        switch (k.what) {
            case table_key::characters:
                // Without the cast, a character of 128 or more could be sign-extended where char
                // is signed, 0xDB becoming 0xFFDB.
                for (char c : k.text) words.push_back(static_cast<uint8_t>(c));
                break;
            // Break is picked out first because bios_word throws for it.
            case table_key::named: words.push_back(k.text == "Break" ? break_word : bios_word(k.text)); break;
            case table_key::wait: break;
        }
    }
    return words;
}

bool row_matches(const std::string& expected, const std::string& shown) {
    const std::string place = "{place}";
    size_t at = expected.find(place);
    if (at == std::string::npos) return expected == shown;
    static const std::regex place_pattern("[0-9A-F]{4}:[0-9A-F]{4}");
    const size_t after = expected.size() - at - place.size();
    // A place takes 9 characters against the 7 of "{place}": for "at {place}." the shown row must
    // have 11 - 7 + 9 = 13, as "at 1234:0A5F." has. Testing the length first keeps the later
    // positions inside the shown row.
    return shown.size() == expected.size() - place.size() + 9 && shown.compare(0, at, expected, 0, at) == 0 &&
           std::regex_match(shown.substr(at, 9), place_pattern) &&
           shown.compare(at + 9, after, expected, at + place.size(), after) == 0;
}

}  // namespace ntable_tests
