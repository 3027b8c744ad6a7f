#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Content;

// An image for the UI: RGBA pixels (8 bits a channel, straight alpha, rows top first).
// Loaded from a PNG, or generated from a small JSON description:
//   {"name": "ButtonBack", "shape": "rounded", "width": 128, "height": 64, "radius": 16,
//    "color": "#ffffff"}     shapes: "rect", "rounded", "circle" (an ellipse filling the size)
struct Sprite {
    std::string name;  // a PNG's file name without extension, or the description's "name"
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100.f;
    // Pixels at each edge drawn unstretched when the image is larger or smaller than the
    // sprite (nine slices: the corners keep their size, the edges and middle stretch). A
    // rounded shape keeps its radius; 0: the whole sprite stretches.
    float border = 0.f;

    // width × height × 4 bytes. A generated sprite, and a PNG, draw (decode) them the first time
    // they are asked for: only a renderer asks, so a headless run never pays for them.
    const std::vector<std::uint8_t>& pixels() const {
        if (draw_) {
            draw_(pixels_);
            draw_ = nullptr;
        }
        return pixels_;
    }
    void setPixels(std::vector<std::uint8_t> p) {
        pixels_ = std::move(p);
        draw_ = nullptr;
        redraw_ = nullptr;
    }
    void drawPixelsLater(std::function<void(std::vector<std::uint8_t>&)> draw) {
        draw_ = draw;
        redraw_ = std::move(draw);
    }
    // Frees the pixels of a sprite that can draw them again (a renderer keeps its own copy);
    // the next pixels() draws them anew. Set pixels stay.
    void releasePixels() const {
        if (!redraw_) return;
        std::vector<std::uint8_t>().swap(pixels_);
        draw_ = redraw_;
    }

  private:
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::function<void(std::vector<std::uint8_t>&)> draw_;
    std::function<void(std::vector<std::uint8_t>&)> redraw_;
};

// A generated sprite: the shape's coverage, anti-aliased over one pixel, in `color`.
std::shared_ptr<Sprite> makeShapeSprite(std::string name, const std::string& shape, int width, int height,
                                        float radius, Color color);

// The asset loader for Content (".png" or ".json" by extension); null with `error` on failure.
// A PNG's pixels are decoded on first use, or at once with `decodeNow` (a content check, which
// must find a file that is cut off).
std::shared_ptr<const Sprite> loadSprite(const std::filesystem::path& file, const std::string& relPath,
                                         std::string& error, bool decodeNow = false);

}  // namespace engine
