/*
 * Works out the per-user data and configuration folders and moves a file from an old location to a
 * new one at most once.
 */
#include "app/xdg_paths.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

fs::path baseDir(const char* variable, const char* belowHome) {
    const char* value = std::getenv(variable);
    // An unset, empty or relative value is ignored in favour of the folder below HOME, or the
    // current folder without HOME.
    if (value && *value && fs::path(value).is_absolute()) return fs::path(value) / "citypatrol";
    const char* home = std::getenv("HOME");
    const fs::path base = home && *home ? fs::path(home) / belowHome : fs::path(".");
    return base / "citypatrol";
}

// Does not follow links, so a dangling link still counts as present and is not overwritten.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

fs::path dataHome() {
    return baseDir("XDG_DATA_HOME", ".local/share");
}

fs::path configHome() {
    return baseDir("XDG_CONFIG_HOME", ".config");
}

std::string moveOnce(const fs::path& from, const fs::path& to) {
    if (present(to) || !present(from)) return {};
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec)
        return "cannot make " + to.parent_path().string() + " (" + ec.message() + "); " + from.string() +
               " stays";
    fs::rename(from, to, ec);
    if (!ec) return "moved " + from.string() + " to " + to.string();
    // Another file system: a copy, then the old one goes.
    const fs::path part = to.string() + ".part";
    // Copying to a side file and renaming it means `to` never appears half-written.
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, to, ec);
    if (ec) {
        fs::remove(part, ec);
        return "cannot move " + from.string() + " to " + to.string() + " (" + ec.message() +
               "); it is read from there";
    }
    fs::remove(from, ec);
    return "moved " + from.string() + " to " + to.string();
}

}  // namespace app
