#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// Indices [first, first + count) of a batch's index list.
struct IndexRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Square of the ground a batch gathers its members from (kBatchCell metres a side, by the
// centre of each member's bounds), so every batch can be culled against a view and ordered by
// distance. Members larger than a cell (the ground, the sea) share the cell `large`.
struct BatchCell {
    static constexpr float kSize = 120.f;
    static BatchCell of(const Sphere& bounds);
    static BatchCell large() { return {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}; }
    int x = 0;
    int z = 0;
    bool operator==(const BatchCell&) const = default;
};

// World-space geometry of many static meshes of one colour, emission, layer, draw distance, cell
// and texture under one root, combined once so it draws in one call (content meshes bring their
// vertex colours and, textured, their texture coordinates). Immutable once made; `id` lets a
// renderer keep its buffers.
struct StaticBatch {
    struct Member {
        Ref<MeshRenderer> renderer;
        IndexRange range;
    };
    std::uint64_t id = 0;
    Ref<GameObject> root;
    Color colour{1.f};
    Color emission{0.f, 0.f, 0.f, 1.f};
    int layer = 0;
    float drawDistance = 0;  // its members' (see MeshRenderer::drawDistance), from the bounds below
    BatchCell cell;
    // What every member samples (meshes embedding the same image bytes share a batch); null:
    // untextured, and `mesh` has no texture coordinates.
    std::shared_ptr<const MeshTexture> texture;
    MeshData mesh;
    Sphere bounds;
    std::vector<Member> members;
};

// Marks the root of static geometry (a city map): at start, its static meshes are combined.
// Renderers count as static when their own object is marked static; the others are left alone.
class StaticBatchRoot : public Behaviour {
  public:
    void reflect(FieldVisitor& v) override { CP_FIELD(v, combineOnStart_); }
    void start() override;

    // Combine the static meshes under `root` not combined yet (inactive ones included, so that
    // parts switched on later draw from the batch); returns the number of batches made.
    static int combine(GameObject& root);

  private:
    bool combineOnStart_ = true;
};

}  // namespace engine
