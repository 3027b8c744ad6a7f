#pragma once
// One GL object name that releases itself: every buffer, vertex array, texture, framebuffer
// and renderbuffer of the renderers is held by one of these, so none is freed by hand.
#include <epoxy/gl.h>

#include <utility>

namespace platform {

enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };

template <GlKind K>
class GlObject {
  public:
    GlObject() = default;
    ~GlObject() { reset(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GlObject& operator=(GlObject&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }

    // Makes the GL name (once; a second call keeps the first).
    void create() {
        if (id_) return;
        if constexpr (K == GlKind::Buffer)
            glGenBuffers(1, &id_);
        else if constexpr (K == GlKind::VertexArray)
            glGenVertexArrays(1, &id_);
        else if constexpr (K == GlKind::Texture)
            glGenTextures(1, &id_);
        else if constexpr (K == GlKind::Framebuffer)
            glGenFramebuffers(1, &id_);
        else
            glGenRenderbuffers(1, &id_);
    }
    void reset() {
        if (!id_) return;
        if constexpr (K == GlKind::Buffer)
            glDeleteBuffers(1, &id_);
        else if constexpr (K == GlKind::VertexArray)
            glDeleteVertexArrays(1, &id_);
        else if constexpr (K == GlKind::Texture)
            glDeleteTextures(1, &id_);
        else if constexpr (K == GlKind::Framebuffer)
            glDeleteFramebuffers(1, &id_);
        else
            glDeleteRenderbuffers(1, &id_);
        id_ = 0;
    }
    GLuint id() const { return id_; }
    operator GLuint() const { return id_; }  // NOLINT: passed straight to gl* calls

  private:
    GLuint id_ = 0;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTexture = GlObject<GlKind::Texture>;
using GlFramebuffer = GlObject<GlKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer>;

}  // namespace platform
