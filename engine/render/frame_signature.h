#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct FrameDrawData;
struct UiCanvasDraw;

// A fingerprint of everything a frame puts on the screen: the 3D draw data and the interface's
// draw lists. Two frames with the same signature look the same, so a window whose frame did
// not change need not draw it again (an idle menu rests instead of redrawing 60 times a
// second). The frame counter is left out: it changes every frame and shows nothing.
class FrameSignature {
  public:
    void add(const FrameDrawData& frame);
    void add(const std::vector<UiCanvasDraw>& surfaces);
    void add(std::string_view text);
    void add(float v) { bytes(&v, sizeof v); }
    void add(int v) { bytes(&v, sizeof v); }
    void add(bool v) { add(v ? 1 : 0); }
    void add(const void* identity) { bytes(&identity, sizeof identity); }
    void add(const Vec2& v) { bytes(&v, sizeof v); }
    void add(const Vec3& v) { bytes(&v, sizeof v); }
    void add(const Vec4& v) { bytes(&v, sizeof v); }
    void add(const Mat4& m) { bytes(&m, sizeof m); }
    std::uint64_t value() const { return hash_; }

  private:
    void bytes(const void* data, std::size_t n);
    std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a
};

}  // namespace engine
