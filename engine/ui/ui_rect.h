#pragma once
#include <algorithm>

#include "engine/core/math.h"

namespace engine {

// An axis-aligned rectangle by its corners. The layout works in canvas world space (screen
// pixels, origin bottom-left, y up); the draw list and pointers use screen space (pixels,
// origin top-left, y down). Which one a rectangle is in is said where it is handed out.
struct UiRect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool empty() const { return !(max.x > min.x && max.y > min.y); }
    // Half-open, so an empty rectangle contains nothing.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    UiRect intersect(const UiRect& o) const {
        UiRect r{glm::max(min, o.min), glm::min(max, o.max)};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
};

}  // namespace engine
