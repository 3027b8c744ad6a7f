#include "platform/sdl/gl_ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"
#include "platform/sdl/gl_scene_renderer.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
// Frames an unused sprite texture is kept (sprites come and go with screens).
constexpr std::uint64_t kKeepFrames = 600;

PixelRect toPixels(const engine::UiRect& r) {
    return {r.min.x, r.min.y, r.width(), r.height()};
}

}  // namespace

GlUiRenderer::GlUiRenderer(engine::Engine& engine, std::string fontDir)
    : engine_(engine), text_(std::move(fontDir)) {}

GlUiRenderer::~GlUiRenderer() = default;

bool GlUiRenderer::init(std::string& error) {
    if (!batch_.init(error) || !particles_.init(error) || !text_.init(error)) return false;
    if (atlas_.init()) text_.setAtlas(&atlas_);
    return true;
}

GlUiRenderer::Placed GlUiRenderer::textureOf(const std::shared_ptr<const engine::Sprite>& s) {
    auto it = sprites_.find(s.get());
    if (it != sprites_.end()) {
        SpriteTexture& t = it->second;
        t.lastUsed = frame_;
        if (t.texture) return {t.texture, {0.f, 0.f, 1.f, 1.f}};
        if (t.generation == atlas_.generation()) return {atlas_.texture(), t.uv};
        sprites_.erase(it);  // the atlas started over: pack it again
    }
    const std::size_t expected = static_cast<std::size_t>(std::max(s->width, 0)) *
                                 static_cast<std::size_t>(std::max(s->height, 0)) * 4;
    if (s->width <= 0 || s->height <= 0 || s->pixels().size() < expected) return {};
    SpriteTexture t{s, {}, frame_};
    if (auto uv = atlas_.add(s->pixels().data(), s->width, s->height, s->width)) {
        t.uv = *uv;
        t.generation = atlas_.generation();
        sprites_.emplace(s.get(), std::move(t));
        return {atlas_.texture(), *uv};
    }
    t.texture.create();
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->width, s->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 s->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    s->releasePixels();  // the texture holds them now; an evicted one draws them again
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLuint id = t.texture;
    sprites_.emplace(s.get(), std::move(t));
    return {id, {0.f, 0.f, 1.f, 1.f}};
}

void GlUiRenderer::prepare() {
    auto* ui = engine_.findService<engine::UiSystem>();
    // Drawn after the frame's sweep, which dropped the frame's layout: lay it out again first.
    if (ui && !ui->buildsEachFrame()) {
        ui->updateLayout();
        ui->buildDrawLists();
    }
}

void GlUiRenderer::draw(int screenW, int screenH, const GlSceneRenderer& scene) {
    ++frame_;
    atlas_.resetIfFull();
    auto* ui = engine_.findService<engine::UiSystem>();
    batch_.begin(screenW, screenH);
    particles_.resetCount();
    if (ui) {
        for (const auto& surface : ui->drawLists()) {
            for (const auto& item : surface.items) {
                batch_.setClip(toPixels(item.clip));
                if (item.kind == engine::UiDrawItem::Kind::Text) {
                    drawText(item);
                } else if (item.kind == engine::UiDrawItem::Kind::Particles) {
                    // Particles sample a whole texture: a sprite packed into the atlas draws
                    // them as plain quads of their colour.
                    const Placed placed = item.sprite ? textureOf(item.sprite) : Placed{};
                    const bool whole =
                        placed.uv.x == 0.f && placed.uv.y == 0.f && placed.uv.z == 1.f && placed.uv.w == 1.f;
                    const GLuint texture = whole ? placed.texture : 0;
                    batch_.interrupt();
                    particles_.draw(item.particles, texture ? texture : batch_.whiteTexture(), screenW,
                                    screenH);
                } else {
                    drawQuad(item, scene);
                }
            }
        }
    }
    batch_.setClip(std::nullopt);
    drawHighlight();
    drawNotice(screenW, screenH);
    batch_.end();
    text_.endFrame();
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlUiRenderer::drawQuad(const engine::UiDrawItem& item, const GlSceneRenderer& scene) {
    PixelRect r = toPixels(item.rect);
    engine::Vec4 uv{item.uv.min.x, item.uv.min.y, item.uv.max.x, item.uv.max.y};
    GLuint texture = 0;
    float aspect = 0;  // width over height of what is shown, for preserveAspect
    if (item.sprite) {
        static constexpr std::string_view kTargetPrefix = "RenderTarget:";
        if (item.sprite->name.rfind(kTargetPrefix, 0) == 0) {
            if (const RenderTarget* t = scene.target(item.sprite->name.substr(kTargetPrefix.size()))) {
                texture = t->colour;
                // Render targets are stored bottom row first.
                uv = {uv.x, 1.f - uv.y, uv.z, 1.f - uv.w};
                aspect = t->height > 0 ? static_cast<float>(t->width) / static_cast<float>(t->height) : 0;
            } else {
                return;  // the camera has not drawn yet
            }
        } else {
            const Placed placed = textureOf(item.sprite);
            texture = placed.texture;
            // The item's part of the sprite, inside the sprite's place in its texture.
            const engine::Vec4 box = placed.uv;
            uv = {box.x + (box.z - box.x) * uv.x, box.y + (box.w - box.y) * uv.y,
                  box.x + (box.z - box.x) * uv.z, box.y + (box.w - box.y) * uv.w};
            if (item.sprite->height > 0)
                aspect = static_cast<float>(item.sprite->width) * (item.uv.max.x - item.uv.min.x) /
                         (static_cast<float>(item.sprite->height) * (item.uv.max.y - item.uv.min.y));
        }
    }
    if (!item.sprite) {
        texture = atlas_.texture();  // a plain rectangle: the atlas's white, no switch of texture
        uv = atlas_.white();
    }
    if (item.preserveAspect && aspect > 0 && r.h > 0) {
        const float boxAspect = r.w / r.h;
        if (boxAspect > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    if (item.radial)
        drawRadial(item, texture, uv, r);
    else if (item.rotation != 0.f)
        drawTurned(item, texture, uv, r);
    else
        batch_.quad(texture, r, uv, item.color);
}

void GlUiRenderer::drawTurned(const engine::UiDrawItem& item, GLuint texture, engine::Vec4 uv,
                              const PixelRect& r) {
    if (r.w <= 0 || r.h <= 0 || item.color.a <= 0) return;
    // Screen space has y down, so a positive angle turns clockwise on screen.
    const float a = item.rotation * kPi / 180.f, c = std::cos(a), s = std::sin(a);
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    const engine::Color& k = item.color;
    auto corner = [&](float fx, float fy, float u, float v) {
        const float dx = (fx - 0.5f) * r.w, dy = (fy - 0.5f) * r.h;
        return UiVertex{cx + dx * c - dy * s, cy + dx * s + dy * c, u, v, k.r, k.g, k.b, k.a};
    };
    const UiVertex tl = corner(0, 0, uv.x, uv.y), tr = corner(1, 0, uv.z, uv.y);
    const UiVertex br = corner(1, 1, uv.z, uv.w), bl = corner(0, 1, uv.x, uv.w);
    batch_.triangles(texture, {tl, tr, br, tl, br, bl});
}

void GlUiRenderer::drawRadial(const engine::UiDrawItem& item, GLuint texture, engine::Vec4 uv,
                              const PixelRect& r) {
    const float amount = std::clamp(item.fillAmount, 0.f, 1.f);
    if (amount <= 0 || r.w <= 0 || r.h <= 0) return;
    // Screen space has y down, so increasing angles turn clockwise on screen.
    static const float kOrigin[4] = {kPi / 2, 0.f, -kPi / 2, kPi};  // bottom, right, top, left
    const float start = kOrigin[std::clamp(item.fillOrigin, 0, 3)];
    const float sweep = amount * 2 * kPi * (item.fillClockwise ? 1.f : -1.f);
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    auto vertexAt = [&](float px, float py) {
        const float fu = (px - r.x) / r.w, fv = (py - r.y) / r.h;
        const engine::Color& c = item.color;
        return UiVertex{px, py, uv.x + (uv.z - uv.x) * fu, uv.y + (uv.w - uv.y) * fv, c.r, c.g, c.b, c.a};
    };
    // The point where a ray from the centre leaves the rectangle.
    auto edge = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        const float tx = std::abs(dx) > 1e-6f ? (r.w / 2) / std::abs(dx) : 1e30f;
        const float ty = std::abs(dy) > 1e-6f ? (r.h / 2) / std::abs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return vertexAt(cx + dx * t, cy + dy * t);
    };
    // Sample the sweep finely, and at every corner it passes, so the edges stay straight.
    std::vector<float> angles;
    const int steps = std::max(4, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 32))));
    for (int i = 0; i <= steps; ++i)
        angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    for (float cornerX : {-1.f, 1.f})
        for (float cornerY : {-1.f, 1.f}) {
            float a = std::atan2(cornerY * r.h, cornerX * r.w);
            for (int k = -2; k <= 2; ++k) {
                const float ak = a + static_cast<float>(k) * 2 * kPi;
                const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
                if (ak > lo && ak < hi) angles.push_back(ak);
            }
        }
    std::sort(angles.begin(), angles.end());
    std::vector<UiVertex> tris;
    const UiVertex centre = vertexAt(cx, cy);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        tris.push_back(centre);
        tris.push_back(edge(angles[i]));
        tris.push_back(edge(angles[i + 1]));
    }
    batch_.triangles(texture, tris);
}

void GlUiRenderer::drawText(const engine::UiDrawItem& item) {
    using engine::TextAlign;
    const int column = static_cast<int>(item.align) % 3;  // left, centre, right
    const int row = static_cast<int>(item.align) / 3;     // upper, middle, lower
    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(item.fontSize));
    style.bold = item.bold;
    style.wrapWidth = item.wrap ? std::max(1, static_cast<int>(std::floor(item.rect.width()))) : 0;
    style.align = column == 0   ? platform::TextAlign::Left
                  : column == 1 ? platform::TextAlign::Center
                                : platform::TextAlign::Right;
    if (!item.font.empty()) {
        std::string error;
        if (auto file = engine_.content().resolve(item.font, error)) style.fontFile = file->string();
    }
    const TextTexture* t = nullptr;
    if (item.minFontSize > 0.f) {
        // Best fit: the written lines at the largest size that fits, wrapped only at the least.
        // The size is chosen for the fit text (a line being typed out is sized for its end).
        const std::string& fit = item.fitText.empty() ? item.text : item.fitText;
        const int least = std::max(1, static_cast<int>(std::lround(item.minFontSize)));
        const int wrapWidth = style.wrapWidth;
        style.wrapWidth = 0;
        // The measured texture is the one drawn unless the fit text is another or the least
        // size wraps after all.
        bool again = !item.fitText.empty();
        for (;;) {
            t = text_.get(fit, style);
            const bool fits = t && static_cast<float>(t->width) <= item.rect.width() + 0.5f &&
                              static_cast<float>(t->height) <= item.rect.height() + 0.5f;
            if (fits || !t) break;
            if (style.pixelSize <= least) {
                style.wrapWidth = wrapWidth;
                again = true;
                break;
            }
            style.pixelSize = std::max(least, style.pixelSize * 9 / 10);
        }
        if (t && again) t = text_.get(item.text, style);
    } else {
        t = text_.get(item.text, style);
    }
    if (!t) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const PixelRect box = toPixels(item.rect);
    float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - w) / 2 : box.x + box.w - w;
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - h) / 2 : box.y + box.h - h;
    // Whole pixels keep the glyphs sharp.
    batch_.quad(t->id, {std::round(x), std::round(y), w, h}, t->uv, item.color);
}

void GlUiRenderer::drawHighlight() {
    if (!highlight_) return;
    const PixelRect r = toPixels(*highlight_);
    const float t = 4;  // pixels
    const engine::Color outer{1.f, 0.85f, 0.1f, 1.f}, inner{0.05f, 0.05f, 0.1f, 0.9f};
    // The bars lie outside f, and the top and bottom ones are longer by the thickness at each end
    // to fill the corners.
    auto frame = [&](PixelRect f, float thick, engine::Color c) {
        const GLuint white = batch_.whiteTexture();
        const engine::Vec4 uv{0, 0, 1, 1};
        batch_.quad(white, {f.x - thick, f.y - thick, f.w + 2 * thick, thick}, uv, c);
        batch_.quad(white, {f.x - thick, f.y + f.h, f.w + 2 * thick, thick}, uv, c);
        batch_.quad(white, {f.x - thick, f.y, thick, f.h}, uv, c);
        batch_.quad(white, {f.x + f.w, f.y, thick, f.h}, uv, c);
    };
    // A dark rim inside a bright one reads on light and dark controls alike.
    frame(r, t / 2, inner);
    // The outer frame starts where the inner one ends. For a control whose left edge is at 100,
    // the dark bar spans 98 to 100 and the bright one 94 to 98.
    frame({r.x - t / 2, r.y - t / 2, r.w + t, r.h + t}, t, outer);
}

void GlUiRenderer::drawNotice(int screenW, int screenH) {
    if (notice_.empty()) return;
    TextStyle style;
    style.pixelSize = 18;
    const TextTexture* t = text_.get(notice_, style);
    if (!t) return;
    // Bottom centre: between the steering controls and the pedals of the play screens.
    const float pad = 8, margin = 12;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const float x = std::round((static_cast<float>(screenW) - w) / 2 - pad);
    const float y = static_cast<float>(screenH) - margin - h - 2 * pad;
    batch_.quad(batch_.whiteTexture(), {x, y, w + 2 * pad, h + 2 * pad}, {0, 0, 1, 1},
                {0.45f, 0.05f, 0.05f, 0.85f});
    batch_.quad(t->id, {x + pad, y + pad, w, h}, t->uv, engine::Color(1.f));
}

}  // namespace platform
