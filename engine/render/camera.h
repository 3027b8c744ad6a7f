#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

enum class ClearMode { Colour, DepthOnly, Nothing };

// A view into the world, looking along its object's +Z with +Y up. Active cameras draw in
// depth order, the highest last. Screen coordinates are pixels with the origin at the top
// left and y growing downwards (as pointer positions arrive); a camera with a render target
// uses the target's size instead of the screen's. `viewport` is the normalized rectangle
// (x, y from the top left, width, height) of the screen or target it draws into.
class Camera : public Behaviour {
  public:
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, fieldOfView_);
        field(v, "nearClip", near_);
        field(v, "farClip", far_);
        CP_FIELD(v, orthographic_);
        CP_FIELD(v, orthographicSize_);
        CP_FIELD(v, depth_);
        CP_FIELD(v, clear_);
        CP_FIELD(v, clearColour_);
        CP_FIELD(v, viewport_);
        field(v, "targetTexture", target_);
        CP_FIELD(v, cullingMask_);
    }

    // Vertical field of view in degrees (perspective only).
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float deg) { fieldOfView_ = deg; }
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    void setClipPlanes(float nearClip, float farClip) {
        near_ = nearClip;
        far_ = farClip;
    }
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool on) { orthographic_ = on; }
    // Half the visible height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float s) { orthographicSize_ = s; }
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }
    // "colour" (default), "depth" (keep the colour, clear depth only) or "nothing".
    ClearMode clearMode() const;
    void setClearMode(ClearMode m);
    Color clearColour() const { return clearColour_; }
    void setClearColour(Color c) { clearColour_ = c; }
    Vec4 viewport() const { return viewport_; }
    void setViewport(Vec4 r) { viewport_ = r; }
    // Name of the texture it renders into (a minimap), or "" for the screen.
    const std::string& targetTexture() const { return target_; }
    void setTargetTexture(std::string name) { target_ = std::move(name); }
    // Bit i set: renderers on layer i are seen. -1 sees every layer.
    int cullingMask() const { return cullingMask_; }
    void setCullingMask(int mask) { cullingMask_ = mask; }
    bool seesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask_) >> layer & 1u) != 0;
    }

    // What a following camera keeps in view this frame: thin props (kThinPropLayer) on the line
    // from the lens to it fade out. Cleared by `clearFollowedPoint`; not saved with the scene.
    void setFollowedPoint(Vec3 p) {
        followed_ = p;
        hasFollowed_ = true;
    }
    void clearFollowedPoint() { hasFollowed_ = false; }
    bool hasFollowedPoint() const { return hasFollowed_; }
    Vec3 followedPoint() const { return followed_; }

    // ---- matrices and conversions; `size` is the screen's (or target's) size in pixels.
    // Width over height of the viewport rectangle.
    float aspect(Vec2 size) const;
    // Pixel rectangle (x, y from the top left, width, height).
    Vec4 pixelRect(Vec2 size) const;
    // World to view space, left-handed (+Z ahead), as the renderer consumes it.
    Mat4 viewMatrix() const;
    // View to clip space, OpenGL depth range (-1..1).
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewProjection(Vec2 size) const { return projectionMatrix(aspect(size)) * viewMatrix(); }

    // x, y in pixels; z the distance ahead of the camera along its forward axis.
    Vec3 worldToScreenPoint(Vec3 world, Vec2 size) const;
    // The world point at pixel (x, y) and distance z ahead along the forward axis.
    Vec3 screenToWorldPoint(Vec3 screen, Vec2 size) const;
    // From the near plane through pixel (x, y).
    Ray screenPointToRay(Vec2 pixel, Vec2 size) const;

    void onEnable() override;
    void onDisable() override;

  private:
    // Normalized device x, y (-1..1, y up) of a pixel, and back.
    Vec2 toNdc(Vec2 pixel, Vec2 size) const;
    Vec2 halfExtentAt(float distance, Vec2 size) const;

    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float depth_ = 0;
    std::string clear_ = "colour";
    Color clearColour_{0.19f, 0.30f, 0.47f, 1.f};
    Vec4 viewport_{0.f, 0.f, 1.f, 1.f};
    std::string target_;
    int cullingMask_ = -1;
    Vec3 followed_{0.f};
    bool hasFollowed_ = false;

    friend class RenderScene;
    int slot_ = -1;  // place in the render scene's list while enabled
};

}  // namespace engine
