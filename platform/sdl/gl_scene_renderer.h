#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_scene.h"
#include "platform/sdl/gl_object.h"
#include "platform/sdl/gl_shader.h"

namespace platform {

// A colour texture with depth that cameras render into by name (a minimap), and that UI
// images can show.
struct RenderTarget {
    GlFramebuffer framebuffer;
    GlTexture colour;
    GlRenderbuffer depth;
    int width = 0;
    int height = 0;
};

// Draws the 3D part of a frame: every camera of the frame's draw data in depth order, its
// opaque draws near to far: instance groups in one call per mesh (small meshes baked into world space, others
// instanced; one call per content mesh), static batches one call per batch (a call per
// visible range when some members are hidden), and line renderers as camera-facing ribbons.
// Lighting: ambient, up to four directional lights and the view's point lights (at most
// eight, per vertex, with a pool of light on the ground under those that ask for one),
// emission, then linear distance fog. A textured mesh's texture multiplies its lit colour.
class GlSceneRenderer {
  public:
    GlSceneRenderer() = default;
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    bool init(std::string& error);
    // `screen` is the default framebuffer's size in pixels.
    void draw(const engine::FrameDrawData& frame, int screenWidth, int screenHeight);
    // The render target `name`, or null when no camera has drawn into it yet.
    const RenderTarget* target(const std::string& name) const;
    int drawCallsLastFrame() const { return drawCalls_; }

  private:
    struct Mesh {
        GlVertexArray vao;
        GlBuffer vbo;  // positions and normals, interleaved
        GlBuffer ebo;
        GLsizei indexCount = 0;
        std::uint64_t lastUsed = 0;
        // Small built-in meshes keep their geometry to bake instances into (see drawBaked).
        engine::MeshData data;
        std::shared_ptr<const engine::MeshTexture> texture;  // null: drawn in its colours alone
    };
    void upload(Mesh& m, const engine::MeshData& data, bool instanced);
    Mesh& primitive(engine::MeshKind kind);
    Mesh& modelMesh(const std::shared_ptr<const engine::MeshAsset>& model);
    Mesh& batchMesh(const engine::StaticBatch& batch);
    RenderTarget& targetFor(const std::string& name, int w, int h);
    void setFrameUniforms(const engine::FrameDrawData& frame, const engine::CameraDraw& cam);
    // The GL texture of `image`, uploaded on first use; 0 when it does not decode.
    GLuint textureFor(const engine::MeshTexture& image);
    void drawCamera(const engine::FrameDrawData& frame, const engine::CameraDraw& cam, int screenW,
                    int screenH);
    void drawInstanced(Mesh& m, const engine::InstanceGroup& g);
    void drawBaked(const Mesh& m, const engine::InstanceGroup& g, const engine::Mat4& viewProj);
    void drawLines(const engine::FrameDrawData& frame, const engine::CameraDraw& cam);
    void facingRibbon(const std::vector<engine::Vec3>& points, float half, engine::Vec3 eye);
    void flatRibbon(const std::vector<engine::Vec3>& points, float half);
    void drawGroundGlows(const engine::FrameDrawData& frame, const engine::CameraDraw& cam);
    void drawShadows(const engine::FrameDrawData& frame, const engine::CameraDraw& cam);
    void drawSky(const engine::FrameDrawData& frame, const engine::CameraDraw& cam);
    void drawBakedScratch();
    // Uploads the baked scratch vertices and indices and draws them through `vao`.
    void uploadAndDrawBaked(GLuint vao);
    // A flat disc on the ground: a centre vertex and two rings of `segments` vertices at
    // centre + (axisA cos t + axisB sin t) * radius, coloured per vertex (centre, inner, rim).
    struct Disc {
        engine::Vec3 centre, normal, axisA, axisB;
        float radii[2];
        engine::Vec3 colours[3];
        std::uint32_t segments;
    };
    void appendDisc(const Disc& d);
    // Draws the discs appended since the scratch was cleared, blended as the caller set.
    void drawGroundOverlay(const engine::CameraDraw& cam);
    static void setConstantInstance(const engine::Color& colour, const engine::Color& emission);

    struct Program {
        GlShader shader;
        GLint uViewProj = -1, uCamPos = -1, uAmbient = -1, uLit = -1;
        GLint uDirCount = -1, uDirDir = -1, uDirCol = -1;
        GLint uPointCount = -1, uPointPos = -1, uPointCol = -1;
        GLint uFogOn = -1, uFogColour = -1, uFogRange = -1;
        GLint uFade = -1, uFadeFrom = -1, uFadeTo = -1, uFadeRange = -1;
    };
    // Puts the program `m` draws with in use (the textured variant with its texture bound, or
    // the plain one) and returns it; usePlain goes back to the plain one.
    const Program& useMaterial(const Mesh& m);
    void usePlain();
    static void locate(Program& p);
    // A frame's lights and view, packed once for both programs (at most 4 directional
    // lights and the view's chosen point lights).
    static constexpr int kMaxDirectional = 4;
    static constexpr int kMaxPoint = static_cast<int>(engine::kMaxPointLights);
    struct FrameUniforms {
        engine::Mat4 viewProj{1.f};
        std::array<float, 3 * kMaxDirectional> dirDir{}, dirCol{};
        std::array<float, 4 * kMaxPoint> pointPos{};
        std::array<float, 3 * kMaxPoint> pointCol{};
        int dirs = 0, points = 0;
    };
    static FrameUniforms packFrameUniforms(const engine::FrameDrawData& frame, const engine::CameraDraw& cam);
    static void setFrameUniforms(const Program& u, const FrameUniforms& packed,
                                 const engine::FrameDrawData& frame, const engine::CameraDraw& cam);
    Program program_;
    Program texturedProgram_;  // for meshes with a texture: samples it per fragment
    bool texturedActive_ = false;
    struct Texture {
        GlTexture texture;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::uint64_t, Texture> textures_;  // by MeshTexture::key

    GlBuffer instanceVbo_;
    std::array<std::unique_ptr<Mesh>, 7> primitives_;
    std::map<std::uint64_t, Mesh> batches_;  // by StaticBatch::id
    struct ModelMesh {
        std::shared_ptr<const engine::MeshAsset> asset;
        Mesh mesh;
    };
    std::map<const engine::MeshAsset*, ModelMesh> models_;
    GlVertexArray lineVao_;
    GlBuffer lineVbo_;
    std::vector<float> lineScratch_;
    std::vector<float> instanceScratch_;
    GlVertexArray bakedVao_, bakedGlowVao_;
    GlBuffer bakedVbo_, bakedEbo_;
    std::vector<float> bakedScratch_;
    std::vector<std::uint32_t> bakedIndices_;
    std::vector<float> cornerScratch_;
    std::map<std::string, RenderTarget> targets_;
    std::uint64_t frameNo_ = 0;
    int drawCalls_ = 0;
};

}  // namespace platform
