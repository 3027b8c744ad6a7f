/*
 * Maps between an element's own units and canvas world space, using the origin, scale and local
 * rectangle that the layout pass stored last.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

UiRect RectTransform::worldRect() const {
    const Vec2 a = transformPoint(local_.min), b = transformPoint(local_.max);
    return {glm::min(a, b), glm::max(a, b)};  // a negative scale mirrors the corners
}

Vec2 RectTransform::inverseTransformPoint(Vec2 world) const {
    const Vec2 d = world - origin_;
    return {scale_.x == 0.f ? 0.f : d.x / scale_.x, scale_.y == 0.f ? 0.f : d.y / scale_.y};
}

}  // namespace engine
