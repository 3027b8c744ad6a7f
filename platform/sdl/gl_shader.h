#pragma once
#include <epoxy/gl.h>

#include <string>

namespace platform {

// A linked GL program. Sources are written for "#version 330 core" using only what
// GLSL ES 3.00 also has, so the same bodies serve a GLES port.
class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // False with `error` (the driver's log) when compiling or linking fails.
    bool build(const char* vertexSrc, const char* fragmentSrc, std::string& error);
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

  private:
    GLuint program_ = 0;
};

}  // namespace platform
