#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/draw_list.h"
#include "platform/sdl/gl_particles.h"
#include "platform/sdl/gl_ui_batch.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_atlas.h"

namespace engine {
class Engine;
}

namespace platform {

class GlSceneRenderer;

// Draws the UI surfaces of the frame's draw lists over the 3D view: plain and sprite
// rectangles (horizontal and vertical fills arrive cut; radial fills are cut here as a fan),
// texts through the text cache, particle items as instanced quads, everything clipped by its item's clip
// rectangle. A sprite named "RenderTarget:NAME" shows what the camera drawing into target NAME saw (a
// minimap).
class GlUiRenderer {
  public:
    GlUiRenderer(engine::Engine& engine, std::string fontDir);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool init(std::string& error);
    // The interface's draw lists for the scene as it stands (the game builds them only here).
    void prepare();
    // Draws what prepare() built.
    void draw(int screenW, int screenH, const GlSceneRenderer& scene);
    // A rectangle outline drawn on top of everything (the menu focus), pixels; none: hidden.
    void setHighlight(std::optional<engine::UiRect> r) { highlight_ = r; }
    // A one-line notice at the bottom centre, over everything; empty: none.
    void setNotice(std::string text) { notice_ = std::move(text); }
    const std::string& notice() const { return notice_; }
    const std::optional<engine::UiRect>& highlight() const { return highlight_; }
    int drawCallsLastFrame() const { return batch_.drawCalls() + particles_.drawCalls(); }

  private:
    struct SpriteTexture {
        std::shared_ptr<const engine::Sprite> sprite;  // keeps the address from being reused
        GlTexture texture;                             // its own, when the atlas has no room
        std::uint64_t lastUsed = 0;
        engine::Vec4 uv{0.f, 0.f, 1.f, 1.f};  // its place in the atlas
        std::uint64_t generation = 0;         // the atlas's, when it is in there
    };
    struct Placed {
        GLuint texture = 0;
        engine::Vec4 uv{0.f, 0.f, 1.f, 1.f};  // the sprite's rectangle in that texture
    };
    Placed textureOf(const std::shared_ptr<const engine::Sprite>& s);
    void drawQuad(const engine::UiDrawItem& item, const GlSceneRenderer& scene);
    void drawRadial(const engine::UiDrawItem& item, GLuint texture, engine::Vec4 uv, const PixelRect& r);
    void drawTurned(const engine::UiDrawItem& item, GLuint texture, engine::Vec4 uv, const PixelRect& r);
    void drawText(const engine::UiDrawItem& item);
    void drawHighlight();
    void drawNotice(int screenW, int screenH);

    engine::Engine& engine_;
    GlUiBatch batch_;
    GlParticles particles_;
    UiAtlas atlas_;
    TextCache text_;
    std::map<const engine::Sprite*, SpriteTexture> sprites_;
    std::optional<engine::UiRect> highlight_;
    std::string notice_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
