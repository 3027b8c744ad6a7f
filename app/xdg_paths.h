#pragma once
#include <filesystem>
#include <string>

namespace app {

// The player's folders under the XDG base directory rule: $XDG_DATA_HOME (progress,
// screenshots) and $XDG_CONFIG_HOME (settings), each with "citypatrol" below it. A variable
// that is unset, empty or relative is ignored, as the rule says, for $HOME/.local/share or
// $HOME/.config; without HOME either, the current folder.
std::filesystem::path dataHome();
std::filesystem::path configHome();

// Moves a settings file to its new place once: when `to` is missing and `from` exists, `from`
// is moved there (copied and removed across file systems). Returns what happened for the
// player when something was moved or failed; empty otherwise. A failed move leaves `from`
// as it was.
std::string moveOnce(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace app
