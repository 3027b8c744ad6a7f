/*
 * Draws a list of UI particles as textured quads with a single instanced call. init must succeed
 * first, with a GL context current: it builds the shader and records in the vertex array how four
 * shared corners and the per-particle records are read. draw then converts the particles to those
 * records, refills the instance buffer and issues the call.
 */
#include "platform/sdl/gl_particles.h"

#include <cstddef>

#include "platform/sdl/gl_tinted_texture.h"

namespace platform {

namespace {

// Rotation happens in pixels, before the division by the screen size, so quads keep their shape on
// a screen that is not square. Pixel y grows downwards and clip y upwards, hence the flip: on
// 800x600, pixel (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;   // -0.5..0.5
layout(location = 1) in vec4 aRect;     // centre x, y, width, height in pixels
layout(location = 2) in float aAngle;   // radians, clockwise on screen
layout(location = 3) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec2 p = aCorner * aRect.zw;
    float c = cos(aAngle), s = sin(aAngle);
    vec2 q = aRect.xy + vec2(p.x * c - p.y * s, p.x * s + p.y * c);
    vUv = aCorner + vec2(0.5);
    vColour = aColour;
    gl_Position = vec4(q.x / uScreen.x * 2.0 - 1.0, 1.0 - q.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr float kPi = 3.14159265358979f;

}  // namespace

bool GlParticles::init(std::string& error) {
    if (!shader_.build(kVertex, kTintedTextureFragment, error)) return false;
    uScreen_ = shader_.uniform("uScreen");
    shader_.use();
    glUniform1i(shader_.uniform("uTexture"), 0);
    vao_.create();
    corners_.create();
    instances_.create();
    glBindVertexArray(vao_);
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};  // a strip
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // glVertexAttribPointer captures the buffer bound at the time of the call, so this bind must
    // come after the corner attribute and before the instance ones.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, x)));
    // Divisor 1 advances the attribute once per particle; the corners keep 0 and advance per
    // vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, rotation)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, r)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
    return true;
}

void GlParticles::draw(const std::vector<engine::UiParticle>& particles, GLuint texture, int screenW,
                       int screenH) {
    if (particles.empty()) return;
    data_.clear();
    data_.reserve(particles.size());
    for (const engine::UiParticle& p : particles)
        data_.push_back({p.centre.x, p.centre.y, p.size.x, p.size.y, p.rotation * kPi / 180.f, p.color.r,
                         p.color.g, p.color.b, p.color.a});
    shader_.use();
    glUniform2f(uScreen_, static_cast<float>(screenW), static_cast<float>(screenH));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, so the upload needs its own
    // bind.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(Instance)), data_.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(data_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
}

}  // namespace platform
