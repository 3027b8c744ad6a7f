#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/render/atmosphere.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batch.h"

namespace engine {

// ---- the draw data of one frame, as the platform renderer consumes it

struct DrawInstance {
    Mat4 world;
    Color colour;
    Color emission{0.f, 0.f, 0.f, 1.f};
};

// Every visible instance of one mesh, for one instanced draw.
struct InstanceGroup {
    MeshKind kind = MeshKind::Cube;
    std::string mesh;                        // built-in name or content path
    std::shared_ptr<const MeshAsset> model;  // the content mesh (null for built-in meshes)
    std::vector<DrawInstance> instances;
    bool thinProp = false;  // on kThinPropLayer: fades on the view's line to what it follows
};

// A static batch with the index ranges of its members that are active this frame (one range
// when all are).
struct BatchDraw {
    const StaticBatch* batch = nullptr;
    std::vector<IndexRange> ranges;
};

// One opaque draw of a view, an instance group or a static batch, with how near it comes.
struct OpaqueDraw {
    enum class Kind : std::uint8_t { Group, Batch };
    Kind kind = Kind::Group;
    std::uint32_t index = 0;  // into CameraDraw::groups, or into FrameDrawData::batches
    float distance = 0;       // from the camera to the centre of its bounds (its nearest instance's)
    float radius = 0;         // of those bounds
};

struct LineDraw {
    std::vector<Vec3> points;  // world space
    float width = 0.1f;
    Color colour{1.f};
    int layer = 0;
    bool flat = false;  // lies face up instead of facing the camera
};

struct LightDraw {
    LightType type = LightType::Directional;
    Vec3 position{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    Color colour{1.f};
    float intensity = 1;
    float range = 10;
    Vec3 up{0.f, 1.f, 0.f};
    float groundGlow = 0;  // height over the ground where a pool of light is drawn; 0: none
};

struct FogSettings {
    bool enabled = false;
    Color colour{0.7f, 0.75f, 0.8f, 1.f};
    float start = 50;  // world units from the camera where fog begins
    float end = 400;   // and where it is complete
};

// The sky behind a view: straight up `top`, at and below the horizon `horizon` (the fog's colour).
struct SkyDraw {
    bool enabled = false;
    Color top{0.f};
    Color horizon{0.f};
};

// A blob shadow as it lies on the ground: an ellipse around `centre` with half axes `right` and
// `ahead` (in the ground's plane), `darkness` at its middle, none at its rim.
struct ShadowDraw {
    Vec3 centre{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec3 right{1.f, 0.f, 0.f};
    Vec3 ahead{0.f, 0.f, 1.f};
    float darkness = 0;
};

// One camera's view, in drawing order.
struct CameraDraw {
    Ref<Camera> camera;
    std::string target;   // render-target name, "" for the screen
    Vec2 size{0.f};       // pixels of the screen or target
    Vec4 pixelRect{0.f};  // x, y from the top left, width, height
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 position{0.f};
    ClearMode clear = ClearMode::Colour;
    Color clearColour{0.f};
    float depth = 0;
    bool fadesThinProps = false;  // the camera follows a point: thin props on the way fade
    bool fogged = false;          // the frame's fog applies (a perspective view under an Atmosphere)
    bool sky = false;             // the sky is drawn behind what it shows (fogged, clearing to a colour)
    Vec3 followedPoint{0.f};
    std::vector<InstanceGroup> groups;   // visible, non-batched meshes
    std::vector<std::uint32_t> batches;  // indices into FrameDrawData::batches
    std::vector<std::uint32_t> lines;    // indices into FrameDrawData::lines
    // Every group and batch above, near to far and whatever is larger than a batching cell last,
    // so that the depth test spares the shading of what lies behind or under what came first.
    std::vector<OpaqueDraw> opaque;
    // The point lights that light this view (indices into FrameDrawData::lights): lit ones
    // whose reach comes nearest the camera, at most kMaxPointLights.
    std::vector<std::uint32_t> pointLights;
    std::vector<std::uint32_t> shadows;  // indices into FrameDrawData::shadows, near enough to see
};

// Point lights a view takes; the shader has room for this many.
inline constexpr std::size_t kMaxPointLights = 8;

struct FrameDrawData {
    std::uint64_t frame = 0;
    std::vector<CameraDraw> cameras;  // depth order: draw front to back of this list
    std::vector<BatchDraw> batches;
    std::vector<LineDraw> lines;
    std::vector<LightDraw> lights;
    FogSettings fog;
    SkyDraw sky;
    std::vector<ShadowDraw> shadows;
    Color ambient{0.4f, 0.4f, 0.45f, 1.f};
};

// Builds each frame's draw data from the enabled cameras, renderers, lines and lights, sets
// every renderer's visibility flag, and owns the static batches.
class RenderScene final : public Service {
  public:
    explicit RenderScene(Engine& e);
    ~RenderScene() override;

    // Screen size in pixels (the window's; 1280 x 720 until the platform says otherwise).
    void setScreenSize(Vec2 size) { screen_ = size; }
    Vec2 screenSize() const { return screen_; }
    // Size of a named render target (512 x 512 unless set).
    void setTargetSize(const std::string& name, Vec2 size) { targetSizes_[name] = size; }
    Vec2 targetSize(const std::string& name) const;
    // The size a camera draws into: its target's, or the screen's.
    Vec2 sizeFor(const Camera& c) const {
        return c.targetTexture().empty() ? screen_ : targetSize(c.targetTexture());
    }

    FogSettings& fog() { return fog_; }
    void setAmbient(Color c) { ambient_ = c; }

    // Active cameras, lowest depth first (ties in the order they were enabled).
    std::vector<Camera*> camerasInDepthOrder();

    // Rebuild the frame's draw data now (runs in the render phase of every frame).
    void build();
    const FrameDrawData& frame() const { return frame_; }

    int combineStatic(GameObject& root);
    const std::vector<std::unique_ptr<StaticBatch>>& batches() const { return batches_; }

    // Whether the render phase of every frame builds the draw data. A platform that draws builds
    // it itself right before drawing, so the game turns this off: a headless run then spends
    // nothing on draw data nobody reads. On by default for engines without a platform (tests).
    void setBuildEachFrame(bool on) { buildEachFrame_ = on; }
    void onRender() override {
        if (buildEachFrame_) build();
    }

    // ---- used by the components as they are enabled and disabled
    void add(Camera& c) { addTo(cameras_, c); }
    void remove(Camera& c) { removeFrom(cameras_, c); }
    void add(MeshRenderer& r) { addTo(renderers_, r); }
    void remove(MeshRenderer& r) {
        r.visible_ = false;
        removeFrom(renderers_, r);
    }
    void add(LineRenderer& l) { addTo(lines_, l); }
    void remove(LineRenderer& l) { removeFrom(lines_, l); }
    void add(Light& l) { addTo(lights_, l); }
    void remove(Light& l) { removeFrom(lights_, l); }
    void add(Atmosphere& a) { addTo(atmospheres_, a); }
    void remove(Atmosphere& a) { removeFrom(atmospheres_, a); }
    void add(BlobShadow& s) { addTo(shadows_, s); }
    void remove(BlobShadow& s) { removeFrom(shadows_, s); }

    // Metres from the camera within which a blob shadow is drawn: beyond it, it is a few pixels.
    static constexpr float kShadowDistance = 90;

  private:
    // Enabled components in the order they were enabled. Removal leaves a hole that the next
    // walk closes, so the order stays stable.
    template <class T>
    void addTo(std::vector<Ref<T>>& list, T& c) {
        if (c.slot_ >= 0) return;
        c.slot_ = static_cast<int>(list.size());
        list.emplace_back(&c);
    }
    template <class T>
    void removeFrom(std::vector<Ref<T>>& list, T& c) {
        if (c.slot_ >= 0 && c.slot_ < static_cast<int>(list.size()))
            list[static_cast<std::size_t>(c.slot_)].reset();
        c.slot_ = -1;
    }
    template <class T, class F>
    void walk(std::vector<Ref<T>>& list, F f);

    void buildBatches();
    void choosePointLights();
    void buildAtmosphere();
    void buildShadows();
    InstanceGroup& groupFor(CameraDraw& cam, const MeshRenderer& r, MeshKind kind);

    Vec2 screen_{1280.f, 720.f};
    std::map<std::string, Vec2> targetSizes_;
    FogSettings fog_;
    Color ambient_{0.4f, 0.4f, 0.45f, 1.f};

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<LineRenderer>> lines_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Atmosphere>> atmospheres_;
    std::vector<Ref<BlobShadow>> shadows_;
    std::vector<std::unique_ptr<StaticBatch>> batches_;
    std::uint64_t nextBatchId_ = 1;
    std::array<MeshData, 6> primitives_;  // for combining, by MeshKind

    FrameDrawData frame_;
    std::vector<Frustum> frusta_;                        // per camera of this frame
    std::vector<std::vector<OpaqueDraw>> groupNearest_;  // per camera, per group: its nearest instance
    bool buildEachFrame_ = true;
    bool allHidden_ = false;  // no camera last frame: every renderer already marked unseen
};

}  // namespace engine
