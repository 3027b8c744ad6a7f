#include "platform/sdl/gl_scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

namespace platform {

namespace {

constexpr GLuint kInstanceFloats = 24;  // a 4x4 world matrix, a colour and an emission
// Baked vertices: a world position, a world normal and a colour, then an emission for groups
// that glow (the others leave it out: less to copy for the many boxes of a city).
constexpr GLuint kBakedFloats = 10;
constexpr GLuint kBakedGlowFloats = 14;
// Meshes up to this many vertices draw with their instances baked into world space on the
// CPU. Software GL runs its whole vertex pipeline once per instance, which for a 24-vertex
// box costs far more than the box itself; one plain indexed draw of the baked vertices does
// not. Larger meshes keep real instancing, where baking would mean too much data.
constexpr std::size_t kMaxBakedVertices = 64;
// Vertex attributes: mesh position, normal and colour; per instance a world matrix (four
// columns), a tint and an emission.
constexpr GLuint kPos = 0, kNormal = 1, kWorld = 2, kTint = 6, kVertexColour = 7, kEmission = 8, kUv = 9;

// Lighting and fog are computed per vertex: the meshes are flat-shaded low-poly, where that
// equals per-pixel lighting for the sun, and it keeps the fragment work (the cost under
// software rendering) to one interpolated colour. Point lights per fragment cost as much
// again as the whole frame at full screen there; per vertex they light cars and buildings,
// and a ground glow under each siren light (drawn on its own) stands in on large flat quads
// whose corners a light does not reach. Textured meshes draw through a variant (TEXTURED) that
// samples their texture per fragment, multiplied into the lit colour before the fog; the others
// pay nothing for it.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aWorld0;
layout(location = 3) in vec4 aWorld1;
layout(location = 4) in vec4 aWorld2;
layout(location = 5) in vec4 aWorld3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aVertexColour;
layout(location = 8) in vec3 aEmission;
#ifdef TEXTURED
layout(location = 9) in vec2 aUv;
out vec2 vUv;
out float vFog;
#endif
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform int uLit;
uniform int uDirCount;
uniform vec3 uDirDir[4];
uniform vec3 uDirCol[4];
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointCol[8];
uniform int uFogOn;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 vColour;
out vec3 vWorld;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 w = world * vec4(aPos, 1.0);
    vec4 base = aColour * aVertexColour;
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(mat3(world) * aNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < uDirCount; ++i)
            light += uDirCol[i] * max(dot(n, -uDirDir[i]), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPos[i].xyz - w.xyz;
            float dist = length(d);
            float fall = clamp(1.0 - dist / max(uPointPos[i].w, 0.001), 0.0, 1.0);
            light += uPointCol[i] * max(dot(n, d / max(dist, 0.001)), 0.0) * fall * fall;
        }
        rgb *= light;
    }
    rgb += aEmission;
    float f = 0.0;
    if (uFogOn != 0)
        f = clamp((distance(w.xyz, uCamPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
#ifdef TEXTURED
    vUv = aUv;
    vFog = f;
#else
    rgb = mix(rgb, uFogColour, f);
#endif
    vColour = vec4(rgb, base.a);
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

// A thin prop on the line from the lens to what the camera follows thins out through an ordered
// screen-door pattern: no sorting, no blending, and one branch for every other draw.
const char* kFragment = R"(
in vec4 vColour;
in vec3 vWorld;
#ifdef TEXTURED
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColour;
#endif
uniform int uFade;
uniform vec3 uFadeFrom;
uniform vec3 uFadeTo;
uniform vec2 uFadeRange;
out vec4 fragColour;
const float kOrder[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
void main() {
    if (uFade != 0) {
        vec3 ab = uFadeTo - uFadeFrom;
        float t = clamp(dot(vWorld - uFadeFrom, ab) / max(dot(ab, ab), 1e-4), 0.0, 1.0);
        float d = distance(vWorld, uFadeFrom + ab * t);
        float keep = clamp((d - uFadeRange.x) / max(uFadeRange.y - uFadeRange.x, 1e-3), 0.0, 1.0);
        ivec2 p = ivec2(gl_FragCoord.xy) & 3;
        if (keep * 16.0 <= kOrder[p.y * 4 + p.x] + 0.5) discard;
    }
#ifdef TEXTURED
    fragColour = vec4(mix(vColour.rgb * texture(uTexture, vUv).rgb, uFogColour, vFog), vColour.a);
#else
    fragColour = vColour;
#endif
}
)";

// Metres from the line of sight within which a thin prop is gone, and beyond which it is whole.
constexpr float kFadeGone = 0.9f, kFadeWhole = 2.2f;

// Mesh vertices: position and normal, then (content meshes) a colour, then (textured ones) a uv.
void vertexLayout(bool colours, bool uvs = false) {
    const GLsizei stride = static_cast<GLsizei>(((colours ? 10 : 6) + (uvs ? 2 : 0)) * sizeof(float));
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    if (colours) {
        glEnableVertexAttribArray(kVertexColour);
        glVertexAttribPointer(kVertexColour, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    }
    if (uvs) {
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>((colours ? 10 : 6) * sizeof(float)));
    }
}

// Both programs' sources: the shared body after the version line, the variant's switch between.
std::string withVersion(const char* body, bool textured) {
    return std::string("#version 330 core\n") + (textured ? "#define TEXTURED 1\n" : "") + body;
}

bool buildProgram(GlShader& shader, bool textured, std::string& error) {
    const std::string vs = withVersion(kVertex, textured), fs = withVersion(kFragment, textured);
    return shader.build(vs.c_str(), fs.c_str(), error);
}

}  // namespace

void GlSceneRenderer::locate(Program& p) {
    p.uViewProj = p.shader.uniform("uViewProj");
    p.uCamPos = p.shader.uniform("uCamPos");
    p.uAmbient = p.shader.uniform("uAmbient");
    p.uLit = p.shader.uniform("uLit");
    p.uDirCount = p.shader.uniform("uDirCount");
    p.uDirDir = p.shader.uniform("uDirDir");
    p.uDirCol = p.shader.uniform("uDirCol");
    p.uPointCount = p.shader.uniform("uPointCount");
    p.uPointPos = p.shader.uniform("uPointPos");
    p.uPointCol = p.shader.uniform("uPointCol");
    p.uFogOn = p.shader.uniform("uFogOn");
    p.uFogColour = p.shader.uniform("uFogColour");
    p.uFogRange = p.shader.uniform("uFogRange");
    p.uFade = p.shader.uniform("uFade");
    p.uFadeFrom = p.shader.uniform("uFadeFrom");
    p.uFadeTo = p.shader.uniform("uFadeTo");
    p.uFadeRange = p.shader.uniform("uFadeRange");
}

bool GlSceneRenderer::init(std::string& error) {
    if (!buildProgram(program_.shader, false, error) || !buildProgram(texturedProgram_.shader, true, error))
        return false;
    locate(program_);
    locate(texturedProgram_);
    texturedProgram_.shader.use();
    glUniform1i(texturedProgram_.shader.uniform("uTexture"), 0);
    program_.shader.use();
    instanceVbo_.create();
    bakedVao_.create();
    bakedVbo_.create();
    bakedEbo_.create();
    bakedGlowVao_.create();
    for (bool glow : {false, true}) {
        glBindVertexArray(glow ? bakedGlowVao_ : bakedVao_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bakedEbo_);
        glBindBuffer(GL_ARRAY_BUFFER, bakedVbo_);
        const GLsizei baked = (glow ? kBakedGlowFloats : kBakedFloats) * sizeof(float);
        glEnableVertexAttribArray(kPos);
        glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, baked, nullptr);
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, baked,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(kTint);
        glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, baked,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        if (glow) {
            glEnableVertexAttribArray(kEmission);
            glVertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, baked,
                                  reinterpret_cast<const void*>(10 * sizeof(float)));
        }
    }
    lineVao_.create();
    lineVbo_.create();
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    vertexLayout(false);
    glBindVertexArray(0);
    return true;
}

void GlSceneRenderer::upload(Mesh& m, const engine::MeshData& data, bool instanced) {
    const bool colours = !data.colours.empty();
    const bool uvs = !data.uvs.empty();
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * ((colours ? 10 : 6) + (uvs ? 2 : 0)));
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        const engine::Vec3 p = data.positions[i];
        const engine::Vec3 n = i < data.normals.size() ? data.normals[i] : engine::Vec3{0.f, 1.f, 0.f};
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        if (colours) {
            const engine::Color c = i < data.colours.size() ? data.colours[i] : engine::Color(1.f);
            interleaved.insert(interleaved.end(), {c.r, c.g, c.b, c.a});
        }
        if (uvs) {
            const engine::Vec2 t = i < data.uvs.size() ? data.uvs[i] : engine::Vec2(0.f);
            interleaved.insert(interleaved.end(), {t.x, t.y});
        }
    }
    m.vao.create();
    m.vbo.create();
    m.ebo.create();
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    vertexLayout(colours, uvs);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    if (instanced) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint c = 0; c < 6; ++c) {
            const GLuint attribute = c < 5 ? kWorld + c : kEmission;
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                                  reinterpret_cast<const void*>(c * 4 * sizeof(float)));
            glVertexAttribDivisor(attribute, 1);
        }
    }
    glBindVertexArray(0);
}

GlSceneRenderer::Mesh& GlSceneRenderer::primitive(engine::MeshKind kind) {
    auto& slot = primitives_[static_cast<std::size_t>(kind)];
    if (!slot) {
        slot = std::make_unique<Mesh>();
        // Content meshes are not loaded yet: they draw as cubes rather than not at all.
        slot->data =
            engine::buildPrimitive(kind == engine::MeshKind::Content ? engine::MeshKind::Cube : kind);
        upload(*slot, slot->data, true);
        if (slot->data.positions.size() > kMaxBakedVertices) slot->data = {};
    }
    return *slot;
}

GlSceneRenderer::Mesh& GlSceneRenderer::modelMesh(const std::shared_ptr<const engine::MeshAsset>& model) {
    auto it = models_.find(model.get());
    if (it == models_.end()) {
        it = models_.emplace(model.get(), ModelMesh{}).first;
        it->second.asset = model;  // held, so the key stays this asset's while cached
        upload(it->second.mesh, model->data, true);
        it->second.mesh.texture = model->texture;
        // Baked vertices carry no uvs: a textured mesh keeps real instancing.
        if (model->data.positions.size() <= kMaxBakedVertices && !model->texture)
            it->second.mesh.data = model->data;
    }
    it->second.mesh.lastUsed = frameNo_;
    return it->second.mesh;
}

GlSceneRenderer::Mesh& GlSceneRenderer::batchMesh(const engine::StaticBatch& batch) {
    auto it = batches_.find(batch.id);
    if (it == batches_.end()) {
        it = batches_.emplace(batch.id, Mesh{}).first;
        upload(it->second, batch.mesh, false);
        it->second.texture = batch.texture;
    }
    it->second.lastUsed = frameNo_;
    return it->second;
}

GLuint GlSceneRenderer::textureFor(const engine::MeshTexture& image) {
    auto it = textures_.find(image.key);
    if (it == textures_.end()) {
        it = textures_.emplace(image.key, Texture{}).first;
        std::vector<std::uint8_t> rgba;
        // Checked when the mesh was read; should it fail now, the mesh draws in its colours.
        if (decodeMeshTexture(image, rgba)) {
            Texture& t = it->second;
            t.texture.create();
            glBindTexture(GL_TEXTURE_2D, t.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.data());
            // Mipmaps keep far facades calm (no shimmer of window grids). Minified, the nearest
            // texel of the nearest level looks as the filtered ones do at a texel a pixel, and
            // costs a software renderer a fraction of them (measured: a frame of facades
            // 1.5 ms dearer than untextured instead of 3.7 ms); near walls are magnified linearly.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
    }
    it->second.lastUsed = frameNo_;
    return it->second.texture;
}

const GlSceneRenderer::Program& GlSceneRenderer::useMaterial(const Mesh& m) {
    const GLuint texture = m.texture ? textureFor(*m.texture) : 0;
    const bool textured = texture != 0;
    if (textured != texturedActive_) {
        (textured ? texturedProgram_ : program_).shader.use();
        texturedActive_ = textured;
    }
    if (textured) {
        glActiveTexture(GL_TEXTURE0);  // the unit the variant's sampler reads
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    return textured ? texturedProgram_ : program_;
}

void GlSceneRenderer::usePlain() {
    if (texturedActive_) program_.shader.use();
    texturedActive_ = false;
}

RenderTarget& GlSceneRenderer::targetFor(const std::string& name, int w, int h) {
    RenderTarget& t = targets_[name];
    if (t.framebuffer && t.width == w && t.height == h) return t;
    if (!t.framebuffer) {
        t.framebuffer.create();
        t.colour.create();
        t.depth.create();
    }
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return t;
}

const RenderTarget* GlSceneRenderer::target(const std::string& name) const {
    auto it = targets_.find(name);
    return it == targets_.end() ? nullptr : &it->second;
}

void GlSceneRenderer::setConstantInstance(const engine::Color& colour, const engine::Color& emission) {
    glVertexAttrib4f(kWorld, 1, 0, 0, 0);
    glVertexAttrib4f(kWorld + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kWorld + 2, 0, 0, 1, 0);
    glVertexAttrib4f(kWorld + 3, 0, 0, 0, 1);
    glVertexAttrib4f(kTint, colour.r, colour.g, colour.b, colour.a);
    glVertexAttrib4f(kEmission, emission.r, emission.g, emission.b, 1);
}

void GlSceneRenderer::setFrameUniforms(const engine::FrameDrawData& frame, const engine::CameraDraw& cam) {
    const FrameUniforms packed = packFrameUniforms(frame, cam);
    // The textured variant first, then the plain program stays in use.
    texturedProgram_.shader.use();
    setFrameUniforms(texturedProgram_, packed, frame, cam);
    glUniform1i(texturedProgram_.uLit, 1);
    program_.shader.use();
    texturedActive_ = false;
    setFrameUniforms(program_, packed, frame, cam);
}

GlSceneRenderer::FrameUniforms GlSceneRenderer::packFrameUniforms(const engine::FrameDrawData& frame,
                                                                  const engine::CameraDraw& cam) {
    FrameUniforms f;
    f.viewProj = cam.projection * cam.view;
    for (const auto& l : frame.lights) {
        const engine::Vec3 c = engine::Vec3(l.colour) * l.intensity;
        if (l.type == engine::LightType::Directional && f.dirs < kMaxDirectional) {
            const engine::Vec3 d =
                glm::length(l.direction) > 0 ? glm::normalize(l.direction) : engine::Vec3(0, -1, 0);
            std::copy_n(glm::value_ptr(d), 3, f.dirDir.begin() + 3 * f.dirs);
            std::copy_n(glm::value_ptr(c), 3, f.dirCol.begin() + 3 * f.dirs);
            ++f.dirs;
        }
    }
    // The view's own choice of point lights (nearest and lit), in the draw data.
    for (std::uint32_t i : cam.pointLights) {
        if (i >= frame.lights.size() || f.points >= kMaxPoint) continue;
        const auto& l = frame.lights[i];
        const engine::Vec3 c = engine::Vec3(l.colour) * l.intensity;
        const float pos[4] = {l.position.x, l.position.y, l.position.z, l.range};
        std::copy_n(pos, 4, f.pointPos.begin() + 4 * f.points);
        std::copy_n(glm::value_ptr(c), 3, f.pointCol.begin() + 3 * f.points);
        ++f.points;
    }
    return f;
}

void GlSceneRenderer::setFrameUniforms(const Program& u, const FrameUniforms& packed,
                                       const engine::FrameDrawData& frame, const engine::CameraDraw& cam) {
    glUniformMatrix4fv(u.uViewProj, 1, GL_FALSE, glm::value_ptr(packed.viewProj));
    glUniform3fv(u.uCamPos, 1, glm::value_ptr(cam.position));
    glUniform3f(u.uAmbient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform1i(u.uDirCount, packed.dirs);
    if (packed.dirs) {
        glUniform3fv(u.uDirDir, packed.dirs, packed.dirDir.data());
        glUniform3fv(u.uDirCol, packed.dirs, packed.dirCol.data());
    }
    glUniform1i(u.uPointCount, packed.points);
    if (packed.points) {
        glUniform4fv(u.uPointPos, packed.points, packed.pointPos.data());
        glUniform3fv(u.uPointCol, packed.points, packed.pointCol.data());
    }
    glUniform1i(u.uFogOn, cam.fogged ? 1 : 0);
    glUniform3f(u.uFogColour, frame.fog.colour.r, frame.fog.colour.g, frame.fog.colour.b);
    glUniform2f(u.uFogRange, frame.fog.start, frame.fog.end);
    glUniform1i(u.uFade, 0);
    glUniform3fv(u.uFadeFrom, 1, glm::value_ptr(cam.position));
    glUniform3fv(u.uFadeTo, 1, glm::value_ptr(cam.followedPoint));
    glUniform2f(u.uFadeRange, kFadeGone, kFadeWhole);
}

void GlSceneRenderer::draw(const engine::FrameDrawData& frame, int screenWidth, int screenHeight) {
    ++frameNo_;
    drawCalls_ = 0;
    program_.shader.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const auto& cam : frame.cameras) drawCamera(frame, cam, screenWidth, screenHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Buffers of batches and content meshes that no longer draw are freed after a while.
    for (auto it = models_.begin(); it != models_.end();) {
        if (frameNo_ - it->second.mesh.lastUsed > 120) {
            it = models_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (frameNo_ - it->second.lastUsed > 120) {
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frameNo_ - it->second.lastUsed > 120) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlSceneRenderer::drawCamera(const engine::FrameDrawData& frame, const engine::CameraDraw& cam,
                                 int screenW, int screenH) {
    int fbW = screenW, fbH = screenH;
    if (cam.target.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        const int w = std::clamp(static_cast<int>(cam.size.x), 1, 4096);
        const int h = std::clamp(static_cast<int>(cam.size.y), 1, 4096);
        glBindFramebuffer(GL_FRAMEBUFFER, targetFor(cam.target, w, h).framebuffer);
        fbW = w;
        fbH = h;
    }
    // The draw data's rectangle is in the camera's own pixel space (top-left origin); the
    // screen may have been resized since, so scale it to the framebuffer.
    const float sx = cam.size.x > 0 ? static_cast<float>(fbW) / cam.size.x : 1.f;
    const float sy = cam.size.y > 0 ? static_cast<float>(fbH) / cam.size.y : 1.f;
    const int x = static_cast<int>(std::lround(cam.pixelRect.x * sx));
    const int w = static_cast<int>(std::lround(cam.pixelRect.z * sx));
    const int h = static_cast<int>(std::lround(cam.pixelRect.w * sy));
    const int y = fbH - static_cast<int>(std::lround(cam.pixelRect.y * sy)) - h;
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (cam.clear == engine::ClearMode::Colour) {
        // Under a sky, what nothing covers below the horizon (past the fog) is the horizon's haze.
        const engine::Color c = cam.sky ? frame.sky.horizon : cam.clearColour;
        glClearColor(c.r, c.g, c.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clear == engine::ClearMode::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    setFrameUniforms(frame, cam);
    glUniform1i(program_.uLit, 1);
    // Built-in meshes have no colour per vertex: they read this constant.
    glVertexAttrib4f(kVertexColour, 1, 1, 1, 1);
    const engine::Mat4 viewProj = cam.projection * cam.view;

    // Near to far, groups and batches mixed: what is drawn first hides what lies behind or
    // under it from shading (the fragment work is most of a frame under software GL).
    for (const engine::OpaqueDraw& o : cam.opaque) {
        if (o.kind == engine::OpaqueDraw::Kind::Group) {
            // Instanced meshes: one call per built-in mesh kind and per content mesh.
            if (o.index >= cam.groups.size()) continue;
            const auto& g = cam.groups[o.index];
            if (g.instances.empty()) continue;
            Mesh& m = g.model ? modelMesh(g.model) : primitive(g.kind);
            glUniform1i(useMaterial(m).uFade, cam.fadesThinProps && g.thinProp ? 1 : 0);
            if (!m.data.positions.empty())
                drawBaked(m, g, viewProj);
            else
                drawInstanced(m, g);
            ++drawCalls_;
            continue;
        }
        // Static batches: one call per visible index range.
        if (o.index >= frame.batches.size() || !frame.batches[o.index].batch) continue;
        const auto& bd = frame.batches[o.index];
        Mesh& m = batchMesh(*bd.batch);
        glBindVertexArray(m.vao);
        glUniform1i(useMaterial(m).uFade,
                    cam.fadesThinProps && bd.batch->layer == engine::kThinPropLayer ? 1 : 0);
        setConstantInstance(bd.batch->colour, bd.batch->emission);
        for (const auto& r : bd.ranges) {
            if (!r.count || r.first + r.count > static_cast<std::uint32_t>(m.indexCount)) continue;
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)));
            ++drawCalls_;
        }
    }
    usePlain();
    glUniform1i(program_.uFade, 0);
    drawShadows(frame, cam);
    drawSky(frame, cam);
    drawLines(frame, cam);
    drawGroundGlows(frame, cam);
    glDisable(GL_SCISSOR_TEST);
}

void GlSceneRenderer::drawBakedScratch() {
    uploadAndDrawBaked(bakedVao_);
    ++drawCalls_;
}

void GlSceneRenderer::uploadAndDrawBaked(GLuint vao) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, bakedVbo_);
    // Fresh storage, as for instances: no waiting on a draw that still reads the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bakedScratch_.size() * sizeof(float)),
                 bakedScratch_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(bakedIndices_.size() * sizeof(std::uint32_t)), bakedIndices_.data(),
                 GL_STREAM_DRAW);
    // Baked vertices are already in world space: the instance matrix is the identity.
    setConstantInstance(engine::Color{1.f}, engine::Color{0.f});
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(bakedIndices_.size()), GL_UNSIGNED_INT, nullptr);
}

void GlSceneRenderer::appendDisc(const Disc& d) {
    constexpr float kPi = 3.14159265f;
    const auto first = static_cast<std::uint32_t>(bakedScratch_.size() / kBakedFloats);
    const engine::Vec3 n = d.normal;
    auto vertex = [&](engine::Vec3 p, engine::Vec3 c) {
        bakedScratch_.insert(bakedScratch_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, 1.f});
    };
    vertex(d.centre, d.colours[0]);
    for (int ring = 0; ring < 2; ++ring) {
        for (std::uint32_t k = 0; k < d.segments; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / d.segments;
            vertex(d.centre + (d.axisA * std::cos(a) + d.axisB * std::sin(a)) * d.radii[ring],
                   d.colours[ring + 1]);
        }
    }
    // A fan from the centre to the inner ring, then a band of quads out to the rim.
    const std::uint32_t in = first + 1, out = first + 1 + d.segments;
    for (std::uint32_t k = 0; k < d.segments; ++k) {
        const std::uint32_t next = (k + 1) % d.segments;
        bakedIndices_.insert(bakedIndices_.end(), {first, in + k, in + next});
        bakedIndices_.insert(bakedIndices_.end(),
                             {in + k, out + k, out + next, in + k, out + next, in + next});
    }
}

void GlSceneRenderer::drawGroundOverlay(const engine::CameraDraw& cam) {
    // Unlit and unfogged, seen from either side, hidden by what stands in front of it but
    // writing no depth of its own; the caller picks how it blends.
    glUniform1i(program_.uLit, 0);
    glUniform1i(program_.uFogOn, 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    drawBakedScratch();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glUniform1i(program_.uFogOn, cam.fogged ? 1 : 0);
    glUniform1i(program_.uLit, 1);
}

void GlSceneRenderer::drawShadows(const engine::FrameDrawData& frame, const engine::CameraDraw& cam) {
    constexpr std::uint32_t kSegments = 16;
    // Over the collider's top by a little more than a kerb, which is drawn over the ground collider.
    constexpr float kLift = 0.18f;
    bakedScratch_.clear();
    bakedIndices_.clear();
    for (std::uint32_t si : cam.shadows) {
        if (si >= frame.shadows.size()) continue;
        const engine::ShadowDraw& s = frame.shadows[si];
        // Multiplied into what is there: the middle darkest, an inner ring nearly as dark,
        // white (no change) at the rim, for a soft edge.
        const float mid = 1.f - s.darkness, inner = 1.f - 0.85f * s.darkness;
        appendDisc({.centre = s.centre + s.normal * kLift,
                    .normal = s.normal,
                    .axisA = s.right,
                    .axisB = s.ahead,
                    .radii = {0.7f, 1.f},
                    .colours = {engine::Vec3(mid), engine::Vec3(inner), engine::Vec3(1.f)},
                    .segments = kSegments});
    }
    if (bakedIndices_.empty()) return;
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);
    drawGroundOverlay(cam);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlSceneRenderer::drawSky(const engine::FrameDrawData& frame, const engine::CameraDraw& cam) {
    if (!cam.sky) return;
    // A grid over the screen at the far end of the depth range, in clip space (the view matrix
    // is the identity for it), each vertex coloured by how far above the horizon it looks; drawn
    // after everything opaque, so it shows only where nothing covered it. Below the horizon the
    // sky is the horizon's colour, which the clear gave already: only the bands reaching above
    // it are drawn, and the ground's part of the screen rasterises no sky at all.
    constexpr int kRows = 32, kColumns = 2;
    constexpr float kDepth = 0.99999f;
    const engine::Mat4 toWorld = glm::inverse(cam.projection * cam.view);
    bakedScratch_.clear();
    bakedIndices_.clear();
    int firstBand = kRows;
    std::array<float, (kRows + 1) * (kColumns + 1)> rise{};  // of each vertex's line of sight
    for (int r = 0; r <= kRows; ++r) {
        bool above = false;
        for (int c = 0; c <= kColumns; ++c) {
            const float x = -1.f + 2.f * static_cast<float>(c) / kColumns;
            const float y = -1.f + 2.f * static_cast<float>(r) / kRows;
            const engine::Vec4 far = toWorld * engine::Vec4(x, y, 1.f, 1.f);
            const engine::Vec3 dir =
                std::abs(far.w) > 1e-9f ? engine::Vec3(far) / far.w - cam.position : engine::Vec3(0.f);
            const float sight = glm::length(dir) > 0 ? glm::normalize(dir).y : 0.f;
            rise[static_cast<std::size_t>(r * (kColumns + 1) + c)] = sight;
            const float up = std::clamp(sight, 0.f, 1.f);
            above = above || up > 0.f;
            const engine::Color col = glm::mix(frame.sky.horizon, frame.sky.top, std::pow(up, 0.6f));
            bakedScratch_.insert(bakedScratch_.end(),
                                 {x, y, kDepth, 0.f, 0.f, 1.f, col.r, col.g, col.b, 1.f});
        }
        if (above && r > 0) firstBand = std::min(firstBand, r - 1);
    }
    // The lowest band's lower edge is raised to where the horizon crosses it in each column: the
    // clear's colour below is the sky's there, and the band's part under the horizon (up to a
    // row of the grid across the screen) would be rasterised for nothing.
    if (firstBand < kRows) {
        for (int c = 0; c <= kColumns; ++c) {
            const auto lo = static_cast<std::size_t>(firstBand * (kColumns + 1) + c), hi = lo + kColumns + 1;
            if (!(rise[lo] < 0.f && rise[hi] > 0.f)) continue;
            const float t = rise[lo] / (rise[lo] - rise[hi]);
            bakedScratch_[lo * kBakedFloats + 1] += t * 2.f / kRows;
        }
    }
    for (int r = firstBand; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const auto a = static_cast<std::uint32_t>(r * (kColumns + 1) + c), b = a + 1,
                       d = a + static_cast<std::uint32_t>(kColumns + 1), e = d + 1;
            bakedIndices_.insert(bakedIndices_.end(), {a, b, e, a, e, d});
        }
    }
    if (bakedIndices_.empty()) return;
    const engine::Mat4 identity(1.f);
    glUniformMatrix4fv(program_.uViewProj, 1, GL_FALSE, glm::value_ptr(identity));
    glUniform1i(program_.uLit, 0);
    glUniform1i(program_.uFogOn, 0);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    drawBakedScratch();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    const engine::Mat4 vp = cam.projection * cam.view;
    glUniformMatrix4fv(program_.uViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(program_.uFogOn, cam.fogged ? 1 : 0);
    glUniform1i(program_.uLit, 1);
}

void GlSceneRenderer::drawInstanced(Mesh& m, const engine::InstanceGroup& g) {
    instanceScratch_.resize(g.instances.size() * kInstanceFloats);
    float* out = instanceScratch_.data();
    for (const auto& inst : g.instances) {
        std::memcpy(out, glm::value_ptr(inst.world), 16 * sizeof(float));
        std::memcpy(out + 16, glm::value_ptr(inst.colour), 4 * sizeof(float));
        std::memcpy(out + 20, glm::value_ptr(inst.emission), 4 * sizeof(float));
        out += kInstanceFloats;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Fresh storage for every group: overwriting data an earlier draw still reads would
    // make the driver wait for that draw to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(float)),
                 instanceScratch_.data(), GL_STREAM_DRAW);
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(g.instances.size()));
}

void GlSceneRenderer::drawBaked(const Mesh& m, const engine::InstanceGroup& g, const engine::Mat4& viewProj) {
    const auto& positions = m.data.positions;
    const auto& normals = m.data.normals;
    const auto& colours = m.data.colours;
    const auto& indices = m.data.indices;
    const std::size_t perInstance = positions.size();
    const bool glow = std::any_of(g.instances.begin(), g.instances.end(), [](const engine::DrawInstance& i) {
        return i.emission.r > 0 || i.emission.g > 0 || i.emission.b > 0;
    });
    const GLuint floats = glow ? kBakedGlowFloats : kBakedFloats;
    bakedScratch_.clear();
    bakedIndices_.clear();
    bakedScratch_.reserve(g.instances.size() * perInstance * floats);
    bakedIndices_.reserve(g.instances.size() * indices.size());
    std::array<engine::Vec4, kMaxBakedVertices> clip{};
    std::array<std::int64_t, kMaxBakedVertices> slot{};
    for (const auto& inst : g.instances) {
        const engine::Mat4& w = inst.world;
        const engine::Mat4 toClip = viewProj * w;
        for (std::size_t i = 0; i < perInstance; ++i) {
            clip[i] = toClip * engine::Vec4(positions[i], 1.f);
            slot[i] = -1;
        }
        const glm::mat3 n(w);
        const engine::Color& tint = inst.colour;
        const engine::Color& e = inst.emission;
        // Triangles that face away are left out here, with the test GL's back-face culling
        // makes (counter-clockwise on screen is front): only the vertices of the rest go
        // through the vertex pipeline, which is most of the cost under software GL.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::uint32_t tri[3] = {indices[t], indices[t + 1], indices[t + 2]};
            if (tri[0] >= perInstance || tri[1] >= perInstance || tri[2] >= perInstance) continue;
            const engine::Vec4 &a = clip[tri[0]], &b = clip[tri[1]], &d = clip[tri[2]];
            if (a.w > 0 && b.w > 0 && d.w > 0) {
                const float ax = a.x / a.w, ay = a.y / a.w;
                const float area = (b.x / b.w - ax) * (d.y / d.w - ay) - (d.x / d.w - ax) * (b.y / b.w - ay);
                if (area <= 0) continue;
            }
            for (std::uint32_t i : tri) {
                if (slot[i] < 0) {
                    slot[i] = static_cast<std::int64_t>(bakedScratch_.size() / floats);
                    const engine::Vec3 p = engine::Vec3(w * engine::Vec4(positions[i], 1.f));
                    // The shader normalises, as it does for instanced normals.
                    const engine::Vec3 nn =
                        n * (i < normals.size() ? normals[i] : engine::Vec3{0.f, 1.f, 0.f});
                    const engine::Color c = i < colours.size() ? tint * colours[i] : tint;
                    bakedScratch_.insert(bakedScratch_.end(),
                                         {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a});
                    if (glow) bakedScratch_.insert(bakedScratch_.end(), {e.r, e.g, e.b, 1.f});
                }
                bakedIndices_.push_back(static_cast<std::uint32_t>(slot[i]));
            }
        }
    }
    if (bakedIndices_.empty()) return;
    uploadAndDrawBaked(glow ? bakedGlowVao_ : bakedVao_);
}

// A ribbon facing the camera: each segment widened sideways, as two triangles.
void GlSceneRenderer::facingRibbon(const std::vector<engine::Vec3>& points, float half, engine::Vec3 eye) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vec3 a = points[i], b = points[i + 1];
        const engine::Vec3 dir = b - a;
        engine::Vec3 side = glm::cross(dir, eye - (a + b) * 0.5f);
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side) * half;
        const engine::Vec3 q[4] = {a - side, a + side, b + side, b - side};
        for (int k : {0, 1, 2, 0, 2, 3})
            lineScratch_.insert(lineScratch_.end(), {q[k].x, q[k].y, q[k].z, 0.f, 1.f, 0.f});
    }
}

// A ribbon lying face up: each point widened across the path's direction there, so the
// segments of a curve join without gaps.
void GlSceneRenderer::flatRibbon(const std::vector<engine::Vec3>& points, float half) {
    const std::size_t n = points.size();
    std::vector<engine::Vec3> sides(n, engine::Vec3(0.f));
    for (std::size_t i = 0; i < n; ++i) {
        engine::Vec3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        along.y = 0.f;
        if (glm::length(along) < 1e-6f) along = engine::Vec3(0.f, 0.f, 1.f);
        sides[i] = glm::normalize(glm::cross(engine::Vec3(0.f, 1.f, 0.f), along)) * half;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const engine::Vec3 q[4] = {points[i] - sides[i], points[i] + sides[i], points[i + 1] + sides[i + 1],
                                   points[i + 1] - sides[i + 1]};
        for (int k : {0, 1, 2, 0, 2, 3})
            lineScratch_.insert(lineScratch_.end(), {q[k].x, q[k].y, q[k].z, 0.f, 1.f, 0.f});
    }
}

void GlSceneRenderer::drawGroundGlows(const engine::FrameDrawData& frame, const engine::CameraDraw& cam) {
    constexpr std::uint32_t kSegments = 20;
    bakedScratch_.clear();
    bakedIndices_.clear();
    for (std::uint32_t li : cam.pointLights) {
        if (li >= frame.lights.size()) continue;
        const auto& l = frame.lights[li];
        if (l.groundGlow <= 0 || l.groundGlow >= l.range) continue;
        // A disc on the ground as far as the light reaches it, brightest under the light and
        // falling off as the light would on a road of middling grey (albedo about a third).
        const engine::Vec3 up = glm::length(l.up) > 0 ? glm::normalize(l.up) : engine::Vec3(0, 1, 0);
        const float reach = std::sqrt(l.range * l.range - l.groundGlow * l.groundGlow);
        const engine::Vec3 side =
            glm::normalize(std::abs(up.y) < 0.99f ? glm::cross(up, engine::Vec3(0, 1, 0))
                                                  : glm::cross(up, engine::Vec3(1, 0, 0)));
        // Brightness at a ground distance x: the light's (1 - d / range)^2 fall times the cosine
        // of its angle to the ground, at the centre and on the inner ring; none at the rim.
        auto at = [&](float x) {
            const float d = std::sqrt(x * x + l.groundGlow * l.groundGlow);
            const float fall = std::max(1.f - d / l.range, 0.f);
            return engine::Vec3(l.colour) * (0.35f * l.intensity * fall * fall * l.groundGlow / d);
        };
        const float inner = 0.3f * reach;
        appendDisc({.centre = l.position - up * (l.groundGlow - 0.03f),
                    .normal = up,
                    .axisA = side,
                    .axisB = glm::cross(side, up),
                    .radii = {inner, 0.7f * reach},
                    .colours = {at(0.f), at(inner), engine::Vec3(0.f)},
                    .segments = kSegments});
    }
    if (bakedIndices_.empty()) return;
    // Added to what is there.
    glBlendFunc(GL_ONE, GL_ONE);
    drawGroundOverlay(cam);
}

void GlSceneRenderer::drawLines(const engine::FrameDrawData& frame, const engine::CameraDraw& cam) {
    if (cam.lines.empty()) return;
    glUniform1i(program_.uLit, 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    for (std::uint32_t li : cam.lines) {
        if (li >= frame.lines.size()) continue;
        const auto& line = frame.lines[li];
        if (line.points.size() < 2) continue;
        lineScratch_.clear();
        const float half = line.width * 0.5f;
        if (line.flat)
            flatRibbon(line.points, half);
        else
            facingRibbon(line.points, half, cam.position);
        if (lineScratch_.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineScratch_.size() * sizeof(float)),
                     lineScratch_.data(), GL_STREAM_DRAW);
        setConstantInstance(line.colour, engine::Color{0.f});
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineScratch_.size() / 6));
        ++drawCalls_;
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glUniform1i(program_.uLit, 1);
}

}  // namespace platform
