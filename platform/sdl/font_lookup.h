#pragma once
#include <string>
#include <vector>

namespace platform {

// Where the shipped sans is found: the system's font folder first (a packaged game depends on
// the distribution's copy), then the content folder's fonts/ (a game run from its tree, or a
// system without the package).
inline constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";

// The first of `dirs` holding every file of `names`; empty when none does.
std::string findFontDir(const std::vector<std::string>& dirs, const std::vector<std::string>& names);

}  // namespace platform
