/*
 * Gathers textured, tinted triangles in a CPU-side list and sends them to GL in runs that share
 * one texture and one clip. After init() has succeeded once, a frame goes begin(), then any mix of
 * setClip(), quad(), triangles() and interrupt(), then end(). A change of texture or clip flushes
 * the pending run first, so items reach the screen in the order they were added.
 */
#include "platform/sdl/gl_ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sdl/gl_tinted_texture.h"

namespace platform {

namespace {

// Maps pixels with y down to clip space with y up: on an 800 by 600 screen, (0, 0) becomes (-1, 1)
// and (800, 600) becomes (1, -1).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

}  // namespace

bool GlUiBatch::init(std::string& error) {
    if (!shader_.build(kVertex, kTintedTextureFragment, error)) return false;
    uScreen_ = shader_.uniform("uScreen");
    // glUniform1i writes to the program in use, so this must come before the sampler is set to
    // unit 0.
    shader_.use();
    glUniform1i(shader_.uniform("uTexture"), 0);
    vao_.create();
    vbo_.create();
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call captures the buffer bound at that moment, so vbo_ has to be
    // bound before them.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    // One opaque white texel: multiplied by the vertex colour it leaves that colour unchanged, so
    // plain rectangles use the same shader as textured ones.
    const unsigned char px[4] = {255, 255, 255, 255};
    white_.create();
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps, and this texture has only level 0; without
    // this it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void GlUiBatch::begin(int screenW, int screenH) {
    screenW_ = screenW;
    screenH_ = screenH;
    drawCalls_ = 0;
    vertices_.clear();
    texture_ = 0;
    clip_.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW, screenH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Straight alpha for colour; the frame's own alpha is left opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    shader_.use();
    glUniform2f(uScreen_, static_cast<float>(screenW), static_cast<float>(screenH));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void GlUiBatch::setClip(std::optional<PixelRect> r) {
    auto same = [](const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
    };
    if (same(r, clip_)) return;
    // Queued vertices belong to the old clip, so they are drawn before it is replaced.
    flush();
    clip_ = r;
}

void GlUiBatch::bindTexture(GLuint texture) {
    // Mapped before the comparison, so 0 and whiteTexture() share a run.
    if (texture == 0) texture = white_;
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
}

void GlUiBatch::quad(GLuint texture, const PixelRect& r, engine::Vec4 uv, engine::Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    bindTexture(texture);
    const UiVertex tl{r.x, r.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
    const UiVertex tr{r.x + r.w, r.y, uv.z, uv.y, c.r, c.g, c.b, c.a};
    const UiVertex br{r.x + r.w, r.y + r.h, uv.z, uv.w, c.r, c.g, c.b, c.a};
    const UiVertex bl{r.x, r.y + r.h, uv.x, uv.w, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
}

void GlUiBatch::triangles(GLuint texture, const std::vector<UiVertex>& vertices) {
    if (vertices.empty()) return;
    bindTexture(texture);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void GlUiBatch::applyClip() {
    if (clip_) {
        const int x = static_cast<int>(std::floor(clip_->x));
        const int y = static_cast<int>(std::floor(clip_->y));
        const int x1 = static_cast<int>(std::ceil(clip_->x + clip_->w));
        const int y1 = static_cast<int>(std::ceil(clip_->y + clip_->h));
        glEnable(GL_SCISSOR_TEST);
        // The rectangle is rounded outwards and flipped, as GL counts scissor rows from the
        // bottom. With a height of 600, y 10.5 and h 20 give rows 10 to 31, so the scissor starts
        // at 569 and is 21 high.
        glScissor(x, screenH_ - y1, std::max(0, x1 - x), std::max(0, y1 - y));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlUiBatch::flush() {
    if (vertices_.empty()) return;
    applyClip();
    // Another drawer may have run since the last call (interrupt).
    shader_.use();
    glBindVertexArray(vao_);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_);
    // The vertex array does not record this binding, and glBufferData needs it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

void GlUiBatch::interrupt() {
    flush();
    // flush() returns early when nothing is queued, so the clip is applied here for the caller's
    // own drawing.
    applyClip();
    texture_ = 0;
}

void GlUiBatch::end() {
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace platform
