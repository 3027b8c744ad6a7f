/*
 * Locates the game's 64x64 icon from the content folder's position and puts a decoded PNG on an
 * SDL window. A failed search gives an empty path, which the setter answers with false, so the two
 * can be chained without a check in between.
 */
#include "platform/sdl/window_icon.h"

#include <SDL.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::string findWindowIcon(const std::string& contentDir) {
    std::error_code ec;
    // A build folder's content is a link to the tree's: the tree's icon is beside the target.
    const fs::path real = fs::weakly_canonical(contentDir, ec);
    // The path as given is tried before the resolved one, and stands in for it when resolving
    // fails.
    for (const fs::path& content : {fs::path(contentDir), ec ? fs::path(contentDir) : real}) {
        for (const fs::path& c :
             {content.parent_path().parent_path() / "icons/hicolor/64x64/apps/citypatrol.png",
              content.parent_path() / "packaging/icons/64x64/citypatrol.png"}) {
            if (fs::is_regular_file(c, ec)) return c.string();
        }
    }
    return {};
}

bool setWindowIcon(SDL_Window* window, const std::string& pngFile) {
    if (!window || pngFile.empty()) return false;
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which the w * 4 pitch below relies
    // on.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(pngFile.c_str(), &w, &h, &channels, 4),
                                                     stbi_image_free);
    if (!pixels || w <= 0 || h <= 0 || w > 1024 || h > 1024) return false;
    // The surface borrows the pixels, so it must be freed before they are.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace platform
