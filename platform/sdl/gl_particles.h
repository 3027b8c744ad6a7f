#pragma once
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/ui/draw_list.h"
#include "platform/sdl/gl_object.h"
#include "platform/sdl/gl_shader.h"

namespace platform {

// Draws the particles of one UI particle item as instanced quads: one draw call an emitter,
// whatever its count (one corner buffer, one instance buffer refilled each time).
class GlParticles {
  public:
    GlParticles() = default;
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    bool init(std::string& error);
    // With the UI's blending and scissor already set; `texture` the sprite's or a white one.
    void draw(const std::vector<engine::UiParticle>& particles, GLuint texture, int screenW, int screenH);
    int drawCalls() const { return drawCalls_; }
    void resetCount() { drawCalls_ = 0; }

  private:
    struct Instance {
        float x, y, w, h;
        float rotation;  // radians, clockwise on screen
        float r, g, b, a;
    };
    GlShader shader_;
    GLint uScreen_ = -1;
    GlVertexArray vao_;
    GlBuffer corners_;
    GlBuffer instances_;
    std::vector<Instance> data_;
    int drawCalls_ = 0;
};

}  // namespace platform
