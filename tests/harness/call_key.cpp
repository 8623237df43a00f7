/*
 * Builds a short key from one strace line and keeps no state between calls. call_key finds the
 * call's name, then arguments splits the parenthesised list at its top-level commas. is_number and
 * is_constant decide how far that list enters the key, and unquoted decodes the path of an open.
 * The position where the list closes is handed back, because the search for a result has to start
 * there.
 */
#include "tests/harness/call_key.h"

#include <ctype.h>
#include <stdlib.h>

#include <vector>

namespace harness {
namespace {

// An empty text and a lone minus are refused, and so is an address such as 0x7ffd, because of its
// x.
bool is_number(const std::string& text) {
    size_t at = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    for (; at < text.size(); ++at)
        if (!isdigit(static_cast<unsigned char>(text[at]))) return false;
    return true;
}

// SIGINT, O_RDWR|O_CLOEXEC, TCGETS, NULL.
bool is_constant(const std::string& text) {
    // The leading capital keeps out addresses, which start with a digit; later digits are allowed,
    // so S_IFREG|0644 passes.
    if (text.empty() || !isupper(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!isupper(static_cast<unsigned char>(c)) && !isdigit(static_cast<unsigned char>(c)) &&
            c != '_' && c != '|')
            return false;
    return true;
}

// A quoted strace string, plain or with -xx escapes, as the text it stands for.
std::string unquoted(const std::string& quoted) {
    std::string text;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 3 < quoted.size() && quoted[i + 1] == 'x') {
            text += static_cast<char>(strtol(quoted.substr(i + 2, 2).c_str(), nullptr, 16));
            // With the loop's own step this passes the four characters of the escape: \x2f adds a
            // single slash.
            i += 3;
        } else if (quoted[i] == '\\' && i + 2 < quoted.size()) {
            text += quoted[++i];
        } else {
            text += quoted[i];
        }
    }
    return text;
}

// The top-level arguments of the call that opens at `open`; `close` receives the position of its
// closing parenthesis.
std::vector<std::string> arguments(const std::string& line, size_t open, size_t* close) {
    std::vector<std::string> found;
    std::string current;
    int depth = 0;
    bool quoted = false;
    size_t at = open + 1;
    for (; at < line.size(); ++at) {
        char c = line[at];
        // Commas and brackets inside quotes are plain text, and a backslash takes the next
        // character along, so an escaped quote does not end the string.
        if (quoted) {
            current += c;
            if (c == '\\' && at + 1 < line.size())
                current += line[++at];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        if (c == '{' || c == '[' || c == '(') ++depth;
        if (c == '}' || c == ']' || (c == ')' && depth > 0))
            --depth;
        else if (c == ')' && depth == 0)
            break;
        if (c == ',' && depth == 0) {
            found.push_back(current);
            current.clear();
            while (at + 1 < line.size() && line[at + 1] == ' ') ++at;
            continue;
        }
        current += c;
    }
    // getpid() leaves current empty and yields no argument. On a line that ends before the call
    // closes, *close becomes the line's length, and no result is found after it.
    if (!current.empty()) found.push_back(current);
    *close = at;
    return found;
}

}  // namespace

std::string call_key(const std::string& strace_line) {
    size_t start = 0;
    while (start < strace_line.size() && isdigit(static_cast<unsigned char>(strace_line[start])))
        ++start;
    while (start < strace_line.size() && strace_line[start] == ' ') ++start;
    size_t open = start;
    while (open < strace_line.size() &&
           (islower(static_cast<unsigned char>(strace_line[open])) ||
            isdigit(static_cast<unsigned char>(strace_line[open])) || strace_line[open] == '_'))
        ++open;
    if (open == start || open >= strace_line.size() || strace_line[open] != '(') return "";

    const std::string name = strace_line.substr(start, open - start);
    size_t close = 0;
    const bool keeps_path = name == "open" || name == "openat";
    std::string kept;
    for (std::string argument : arguments(strace_line, open, &close)) {
        // strace names an ioctl request that several drivers share by all its names
        // ("SNDCTL_TMR_START or TCSETS"): the last is the terminal's.
        size_t alternative = argument.rfind(" or ");
        if (alternative != std::string::npos && argument[0] != '"')
            argument = argument.substr(alternative + 4);
        // The first argument of another sort ends the key, even when numbers follow it: write(1,
        // "abc", 3) keeps the 1 and drops the 3.
        std::string shown;
        if (is_number(argument) || is_constant(argument))
            shown = argument;
        else if (keeps_path && argument.size() >= 2 && argument[0] == '"')
            shown = unquoted(argument);
        else
            break;
        if (!kept.empty()) kept += ", ";
        kept += shown;
    }
    std::string key = kept.empty() ? name : name + "(" + kept + ")";

    if (name == "read" || name == "write") {
        // Searching from close keeps an "= " within the transferred bytes from passing for the
        // result. A failure, "= -1 EPIPE (Broken pipe)", is cut at the space and adds "=-1".
        size_t equals = strace_line.find("= ", close);
        if (equals != std::string::npos) {
            size_t end = strace_line.find(' ', equals + 2);
            key += "=" + strace_line.substr(equals + 2,
                                            end == std::string::npos ? end : end - equals - 2);
        }
    }
    return key;
}

std::string call_kind(const std::string& key) {
    size_t equals = key.find('=');
    return equals == std::string::npos ? key : key.substr(0, equals);
}

}  // namespace harness
