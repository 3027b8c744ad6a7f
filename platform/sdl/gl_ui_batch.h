#pragma once
#include <epoxy/gl.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "platform/sdl/gl_object.h"
#include "platform/sdl/gl_shader.h"

namespace platform {

// Pixel rectangle, origin top left, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct UiVertex {
    float x, y;  // pixels, origin top left
    float u, v;
    float r, g, b, a;
};

// Collects textured, tinted triangles in screen pixels and draws them in as few calls as the
// textures and clip rectangles allow (a new call only when either changes).
class GlUiBatch {
  public:
    GlUiBatch() = default;
    GlUiBatch(const GlUiBatch&) = delete;
    GlUiBatch& operator=(const GlUiBatch&) = delete;

    bool init(std::string& error);
    void begin(int screenW, int screenH);
    // Clip to `r` (pixels) from now on, or stop clipping.
    void setClip(std::optional<PixelRect> r);
    void quad(GLuint texture, const PixelRect& r, engine::Vec4 uv, engine::Color colour);
    void triangles(GLuint texture, const std::vector<UiVertex>& vertices);
    void end();
    // Ends the current run of triangles so a caller can draw between items, with the same
    // blending and the current clip applied.
    void interrupt();
    GLuint whiteTexture() const { return white_; }
    int drawCalls() const { return drawCalls_; }

  private:
    void flush();
    void applyClip();
    void bindTexture(GLuint texture);

    GlShader shader_;
    GLint uScreen_ = -1;
    GlVertexArray vao_;
    GlBuffer vbo_;
    GlTexture white_;
    std::vector<UiVertex> vertices_;
    GLuint texture_ = 0;
    std::optional<PixelRect> clip_;
    int screenW_ = 0, screenH_ = 0;
    int drawCalls_ = 0;
};

}  // namespace platform
