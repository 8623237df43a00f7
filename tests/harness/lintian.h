// What lintian finds in a Debian package, held to one rule wherever a package is checked (the
// release build's, each of the release's): every tag it gives, but those it only mentions
// (information, pedantic), must be the one overridden for statically linked programs, and the
// override must be in effect, once for each program.
#pragma once

#include <string>

namespace harness {

struct lintian_findings {
    std::string unexpected;  // each line of a tag other than the overridden one
    int overridden = 0;      // the lines of the overridden tag
    std::string output;      // all that lintian wrote
};

lintian_findings lintian_findings_of(const std::string& package);

}  // namespace harness
