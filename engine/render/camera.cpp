/*
 * Converts between world space, view space and screen pixels for one camera, and enters it in the
 * RenderScene while it is enabled. The pixel conversions share two helpers: pixelRect gives the
 * area drawn into, and halfExtentAt gives half the visible width and height at a distance, which
 * covers both perspective and orthographic views without a matrix.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/render_scene.h"

namespace engine {

// Any unknown text from loaded data falls back to clearing the colour.
ClearMode Camera::clearMode() const {
    if (clear_ == "depth") return ClearMode::DepthOnly;
    if (clear_ == "nothing") return ClearMode::Nothing;
    return ClearMode::Colour;
}

void Camera::setClearMode(ClearMode m) {
    clear_ = m == ClearMode::DepthOnly ? "depth" : m == ClearMode::Nothing ? "nothing" : "colour";
}

float Camera::aspect(Vec2 size) const {
    const Vec4 r = pixelRect(size);
    return r.w > 0 ? r.z / r.w : 1.f;
}

Vec4 Camera::pixelRect(Vec2 size) const {
    const Vec4 v = glm::clamp(viewport_, Vec4(0.f), Vec4(1.f));
    // Width and height are cut at the right and bottom edges: x 0.75 with width 0.5 on 800 pixels
    // gives 200 pixels from 600 on.
    return {v.x * size.x, v.y * size.y, std::min(v.z, 1.f - v.x) * size.x, std::min(v.w, 1.f - v.y) * size.y};
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = gameObject().transform();
    // The object's scale is left out, so scaling it does not distort the view.
    const Mat4 pose = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    // Keeps near above zero and far beyond near; equal planes would divide by zero in the
    // projection.
    const float n = std::max(near_, 1e-4f);
    const float f = std::max(far_, n + 1e-3f);
    if (orthographic_) {
        const float h = orthographicSize_, w = h * aspectRatio;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView_, 1e-2f, 179.f)), aspectRatio, n, f);
}

Vec2 Camera::halfExtentAt(float distance, Vec2 size) const {
    const float a = aspect(size);
    if (orthographic_) return {orthographicSize_ * a, orthographicSize_};
    const float h = distance * std::tan(glm::radians(std::clamp(fieldOfView_, 1e-2f, 179.f)) / 2);
    return {h * a, h};
}

// On a full 800 by 600 view, pixel (200, 150) gives (-0.5, 0.5). An empty rectangle gives the
// centre.
Vec2 Camera::toNdc(Vec2 pixel, Vec2 size) const {
    const Vec4 r = pixelRect(size);
    const float x = r.z > 0 ? (pixel.x - r.x) / r.z : 0.5f;
    const float y = r.w > 0 ? (pixel.y - r.y) / r.w : 0.5f;
    return {x * 2 - 1, 1 - y * 2};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 size) const {
    const Transform& t = gameObject().transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const Vec2 half = halfExtentAt(local.z, size);
    Vec2 ndc{0.f};
    // In perspective the extent is zero at the camera's own plane; such a point lands in the
    // centre of the rectangle.
    if (half.x != 0 && half.y != 0) ndc = {local.x / half.x, local.y / half.y};
    const Vec4 r = pixelRect(size);
    return {r.x + (ndc.x + 1) / 2 * r.z, r.y + (1 - ndc.y) / 2 * r.w, local.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen, Vec2 size) const {
    const Transform& t = gameObject().transform();
    const Vec2 ndc = toNdc({screen.x, screen.y}, size);
    const Vec2 half = halfExtentAt(screen.z, size);
    return t.position() + t.rotation() * Vec3{ndc.x * half.x, ndc.y * half.y, screen.z};
}

Ray Camera::screenPointToRay(Vec2 pixel, Vec2 size) const {
    const Transform& t = gameObject().transform();
    const Vec2 ndc = toNdc(pixel, size);
    const Vec2 nearHalf = halfExtentAt(near_, size);
    const Vec3 onNear = Vec3{ndc.x * nearHalf.x, ndc.y * nearHalf.y, near_};
    // Orthographic rays are parallel and differ only in origin; perspective rays fan out from the
    // camera's position.
    const Vec3 dirLocal = orthographic_ ? kForward : glm::normalize(onNear);
    return {t.position() + t.rotation() * onNear, t.rotation() * dirLocal};
}

void Camera::onEnable() {
    engine().service<RenderScene>().add(*this);
}
void Camera::onDisable() {
    engine().service<RenderScene>().remove(*this);
}

}  // namespace engine
