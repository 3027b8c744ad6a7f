#include "platform/sdl/font_lookup.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string findFontDir(const std::vector<std::string>& dirs, const std::vector<std::string>& names) {
    for (const auto& dir : dirs) {
        bool all = !dir.empty();
        for (const auto& name : names) {
            std::error_code ec;
            // Both faces from one folder, so bold and regular always match.
            if (!all || !std::filesystem::is_regular_file(std::filesystem::path(dir) / name, ec)) all = false;
        }
        if (all) return dir;
    }
    return {};
}

}  // namespace platform
