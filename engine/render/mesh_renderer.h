#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_builder.h"

namespace engine {

// Renderers on this layer are thin props (poles, lamps, signs, trees): where one stands between a
// camera and what the camera follows (Camera::setFollowedPoint) it fades out rather than hide it.
inline constexpr int kThinPropLayer = 9;

// Draws one mesh tinted by one colour: a built-in `mesh`, or the content mesh `model` (a .glb
// with its own vertex colours, which the colour multiplies) when that is set. `emission` is
// added after lighting, so a lit siren lens glows in the dark (black: none). `isVisible`
// tells whether any active camera saw it in the last rendered frame (culling mask and view
// volume), as game code reads it.
class MeshRenderer : public Behaviour {
  public:
    MeshRenderer() = default;
    // A copy is a new renderer: not batched, not yet seen.
    MeshRenderer(const MeshRenderer& o)
        : Behaviour(o),
          mesh_(o.mesh_),
          model_(o.model_),
          colour_(o.colour_),
          emission_(o.emission_),
          castShadows_(o.castShadows_),
          layer_(o.layer_),
          drawDistance_(o.drawDistance_) {}

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, mesh_);
        CP_FIELD(v, model_);
        CP_FIELD(v, colour_);
        CP_FIELD(v, emission_);
        CP_FIELD(v, castShadows_);
        CP_FIELD(v, layer_);
        CP_FIELD(v, drawDistance_);
    }

    // A built-in mesh name ("cube", "sphere", "cylinder", "capsule", "plane", "quad"); any
    // other name draws as a cube. Unused while a model is set.
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string m) { mesh_ = std::move(m); }
    // The content mesh, by content path ("models/sedan_body.glb"); empty for a built-in mesh.
    const Asset<MeshAsset>& model() const { return model_; }
    void setModel(Asset<MeshAsset> m) { model_ = std::move(m); }
    MeshKind meshKind() const { return model_ ? MeshKind::Content : meshKindFromName(mesh_); }
    // Local bounds of what this renderer draws.
    Bounds localBounds() const { return model_ ? model_->bounds : primitiveBounds(meshKindFromName(mesh_)); }
    Color colour() const { return colour_; }
    void setColour(Color c) { colour_ = c; }
    Color emission() const { return emission_; }
    void setEmission(Color c) { emission_ = c; }
    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool on) { castShadows_ = on; }
    // 0..31; cameras see the layers of their culling mask.
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    // Metres from a camera to the nearest of the bounds beyond which this is not drawn: detail
    // that would be a few pixels there (0: drawn at any distance). A static batch combines only
    // renderers of one draw distance and keeps it, from its own bounds.
    float drawDistance() const { return drawDistance_; }
    void setDrawDistance(float metres) { drawDistance_ = metres; }

    bool isVisible() const { return visible_; }
    // Part of a static batch: drawn by the batch, no longer as an instance.
    bool isBatched() const { return batched_; }

    // Conservative world bounds for the current pose.
    Sphere worldBounds() const;
    static Sphere boundsFor(const Bounds& local, const Mat4& world);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderScene;
    std::string mesh_ = "cube";
    Asset<MeshAsset> model_;
    Color colour_{1.f};
    Color emission_{0.f, 0.f, 0.f, 1.f};
    bool castShadows_ = false;
    int layer_ = 0;
    float drawDistance_ = 0;

    bool visible_ = false;
    bool batched_ = false;
    int slot_ = -1;
};

}  // namespace engine
