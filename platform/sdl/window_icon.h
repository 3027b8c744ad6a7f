#pragma once
#include <string>

struct SDL_Window;

namespace platform {

// The installed icon of the game for a content folder: PREFIX/share/icons/hicolor/64x64/apps
// beside an installed PREFIX/share/citypatrol/content, or packaging/icons/64x64 beside the
// content of a source tree. Empty when neither is there.
std::string findWindowIcon(const std::string& contentDir);

// Sets the window's icon from a PNG file; false (and the window keeps the system's) when the
// file cannot be read.
bool setWindowIcon(SDL_Window* window, const std::string& pngFile);

}  // namespace platform
