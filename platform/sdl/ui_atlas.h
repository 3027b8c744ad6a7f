#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/math.h"
#include "platform/sdl/gl_object.h"

namespace platform {

// One texture that the interface's sprites and rendered texts share, so a screen draws in a
// handful of calls instead of one per label. Pictures are packed in shelves with their edge
// pixels repeated around them (no bleeding under linear filtering). When it runs full, the
// next frame starts it empty (`generation` counts that) and what is drawn is packed again.
class UiAtlas {
  public:
    static constexpr int kSize = 2048;
    static constexpr int kLargest = 1024;  // bigger pictures keep textures of their own

    bool init();
    // Packs `w` x `h` RGBA pixels (`pitch` pixels a row); the uv rectangle (u0, v0, u1, v1), or
    // none when it does not fit (then `wantsReset` is set).
    std::optional<engine::Vec4> add(const std::uint8_t* rgba, int w, int h, int pitch);
    // The uv rectangle of a white pixel (plain rectangles and outlines).
    engine::Vec4 white() const { return white_; }
    GLuint texture() const { return texture_; }
    std::uint64_t generation() const { return generation_; }
    // Call between frames: starts empty when the last frame found it full.
    void resetIfFull();

  private:
    void clear();
    GlTexture texture_;
    int x_ = 0, y_ = 0, shelf_ = 0;  // next free spot and the current shelf's height
    bool wantsReset_ = false;
    std::uint64_t generation_ = 0;
    engine::Vec4 white_{0.f};
};

}  // namespace platform
