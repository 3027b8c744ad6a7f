#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_builder.h"

namespace engine {

// A bounding sphere in world space.
struct Sphere {
    Vec3 centre{0.f};
    float radius = 0;
};

// Draws one mesh in one colour. `isVisible` tells whether any active camera saw it in the
// last rendered frame (culling mask and view volume), as game code reads it.
class MeshRenderer : public Behaviour {
  public:
    MeshRenderer() = default;
    // A copy is a new renderer: not batched, not yet seen.
    MeshRenderer(const MeshRenderer& o)
        : Behaviour(o), mesh_(o.mesh_), colour_(o.colour_), castShadows_(o.castShadows_), layer_(o.layer_) {}

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, mesh_);
        CP_FIELD(v, colour_);
        CP_FIELD(v, castShadows_);
        CP_FIELD(v, layer_);
    }

    // A built-in mesh name ("cube", "sphere", "cylinder", "capsule", "plane", "quad") or the
    // content path of a mesh file.
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string m) { mesh_ = std::move(m); }
    MeshKind meshKind() const { return meshKindFromName(mesh_); }
    Color colour() const { return colour_; }
    void setColour(Color c) { colour_ = c; }
    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool on) { castShadows_ = on; }
    // 0..31; cameras see the layers of their culling mask.
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool isVisible() const { return visible_; }
    // Part of a static batch: drawn by the batch, no longer as an instance.
    bool isBatched() const { return batched_; }

    // Conservative world bounds for the current pose.
    Sphere worldBounds() const;
    static Sphere boundsFor(MeshKind kind, const Mat4& world);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderScene;
    std::string mesh_ = "cube";
    Color colour_{1.f};
    bool castShadows_ = false;
    int layer_ = 0;

    bool visible_ = false;
    bool batched_ = false;
    int slot_ = -1;
};

}  // namespace engine
