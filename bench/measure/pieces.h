// Text cut into pieces at a separator: a file into lines, a line into tab-separated fields.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace bench {

inline std::vector<std::string> pieces(std::istream&& text, char separator) {
    std::vector<std::string> found;
    std::string piece;
    while (std::getline(text, piece, separator)) found.push_back(piece);
    return found;
}

}  // namespace bench
