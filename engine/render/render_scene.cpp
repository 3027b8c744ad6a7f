/*
 * Turns the live render components into frame_, the plain lists a frame is drawn from. build()
 * sets up the cameras first, then culls renderers, batches, lines, lights and shadows against
 * them; cameras refer to batches, lines, lights and shadows by index into the frame's shared
 * lists. combineStatic works outside that path: it bakes static renderers into batches_ and flags
 * them, after which build() draws them through their batch instead of as instances. The component
 * lists are compacted as they are walked, so destroyed components drop out without a separate
 * pass.
 */
#include "engine/render/render_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"

namespace engine {

namespace {
// Stands for "no instance yet" when looking for the nearest, so the first real distance replaces
// it.
constexpr float kFar = std::numeric_limits<float>::max();

// Fills in distance and radius only; the caller sets the kind and the index.
OpaqueDraw nearness(const Vec3& eye, const Sphere& s) {
    OpaqueDraw o;
    o.distance = glm::distance(eye, s.centre);
    o.radius = s.radius;
    return o;
}

// Near to far by the centres of the bounds; what is larger than a batching cell (the ground,
// the sea) spreads under everything else, so it comes last, where the depth test hides most
// of it behind what stands on it.
bool drawsBefore(const OpaqueDraw& a, const OpaqueDraw& b) {
    const bool largeA = a.radius > BatchCell::kSize, largeB = b.radius > BatchCell::kSize;
    // When just one of the two is large, a goes first exactly if b is the large one. Two of the
    // same class fall through to the distance.
    if (largeA != largeB) return largeB;
    return a.distance < b.distance;
}

// Vertices per batch; larger groups split so no single buffer grows without bound.
constexpr std::size_t kMaxBatchVertices = 1u << 18;
// A content mesh this large is a merged piece already (a chunk of the city): combining it would
// only copy it, and cost the culling of its chunk.
constexpr std::size_t kMergedMeshVertices = 4096;
}  // namespace

// Rounds to the nearest cell in X and Z, ignoring height. A centre at 0.4 of kSize falls in cell
// 0, one at 0.6 in cell 1 and one at -0.6 in cell -1; floor, unlike a plain cast, keeps that even
// on both sides of zero.
BatchCell BatchCell::of(const Sphere& bounds) {
    if (bounds.radius > kSize) return large();
    return {static_cast<int>(std::floor(bounds.centre.x / kSize + 0.5f)),
            static_cast<int>(std::floor(bounds.centre.z / kSize + 0.5f))};
}

RenderScene::RenderScene(Engine& e) : Service(e) {}
RenderScene::~RenderScene() = default;

// A target whose size is not known counts as 512 x 512.
Vec2 RenderScene::targetSize(const std::string& name) const {
    auto it = targetSizes_.find(name);
    return it == targetSizes_.end() ? Vec2{512.f, 512.f} : it->second;
}

// Calls f on each live component and closes the gaps in the same pass. Given A, a dead entry and
// C, C moves to index 1, gets slot_ 1, and the list shrinks to two. slot_ is updated before f
// runs, so it matches the component's new place.
template <class T, class F>
void RenderScene::walk(std::vector<Ref<T>>& list, F f) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        T* c = list[i].get();
        if (!c) continue;
        if (w != i) list[w] = std::move(list[i]);
        c->slot_ = static_cast<int>(w++);
        f(*c);
    }
    list.resize(w);
}

std::vector<Camera*> RenderScene::camerasInDepthOrder() {
    std::vector<Camera*> out;
    walk(cameras_, [&](Camera& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    // The sort is stable, so cameras of equal depth keep their list order from frame to frame.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

// Finds the group by a linear search or appends one. Groups drawn last frame are still there with
// their instances cleared, so a mesh seen again reuses its storage. The reference holds only until
// the next group is appended to the same camera.
InstanceGroup& RenderScene::groupFor(CameraDraw& cam, const MeshRenderer& r, MeshKind kind) {
    // Content meshes group by the loaded mesh; a name that loads nothing groups by the name.
    const bool thin = r.layer() == kThinPropLayer;
    auto same = [&](const InstanceGroup& g) {
        // Thin props get groups of their own even when they share a mesh with other renderers, so
        // a group is either wholly thin or not at all.
        if (g.kind != kind || g.thinProp != thin) return false;
        if (kind != MeshKind::Content) return true;
        return r.model() ? g.model == r.model().shared() : !g.model && g.mesh == r.mesh();
    };
    for (auto& g : cam.groups)
        if (same(g)) return g;
    InstanceGroup& g = cam.groups.emplace_back();
    g.kind = kind;
    g.mesh = r.model() ? r.model().path() : r.mesh();
    g.model = r.model().shared();
    g.thinProp = thin;
    return g;
}

void RenderScene::build() {
    frame_.frame = engine().time().frameCount;
    frame_.ambient = ambient_;
    // Has to come before the cameras and the culling, as both read frame_.fog.
    buildAtmosphere();

    // One index i serves cams, frame_.cameras, frusta_ and nearest throughout this method, so the
    // four must keep the same order and length.
    const std::vector<Camera*> cams = camerasInDepthOrder();
    frame_.cameras.resize(cams.size());
    frusta_.resize(cams.size());
    for (std::size_t i = 0; i < cams.size(); ++i) {
        const Camera& c = *cams[i];
        CameraDraw& d = frame_.cameras[i];
        d.camera = Ref<Camera>(cams[i]);
        d.target = c.targetTexture();
        d.size = sizeFor(c);
        d.pixelRect = c.pixelRect(d.size);
        d.view = c.viewMatrix();
        d.projection = c.projectionMatrix(c.aspect(d.size));
        d.position = c.gameObject().transform().position();
        d.clear = c.clearMode();
        d.clearColour = c.clearColour();
        d.depth = c.depth();
        d.fadesThinProps = c.hasFollowedPoint();
        d.followedPoint = c.followedPoint();
        d.fogged = frame_.fog.enabled && !c.orthographic();
        // Sky goes only with fog, and only where the camera clears to a colour.
        d.sky = d.fogged && frame_.sky.enabled && d.clear == ClearMode::Colour;
        // Keep the groups' storage from frame to frame; only their contents change.
        for (auto& g : d.groups) g.instances.clear();
        d.batches.clear();
        d.lines.clear();
        d.opaque.clear();
        d.shadows.clear();
        frusta_[i] = frustumOf(d.projection * d.view);
    }
    // No camera, nothing to draw: a headless simulation skips the walk over the scene.
    if (cams.empty()) {
        // The visible flags are cleared once, on the first frame without a camera; allHidden_
        // spares the following ones the walk.
        if (!allHidden_) walk(renderers_, [](MeshRenderer& r) { r.visible_ = false; });
        allHidden_ = true;
        frame_.batches.clear();
        frame_.lines.clear();
        frame_.lights.clear();
        frame_.shadows.clear();
        return;
    }
    allHidden_ = false;

    // In a camera's view and, under fog, not wholly lost in it.
    auto seen = [&](std::size_t i, const Sphere& s) {
        const CameraDraw& d = frame_.cameras[i];
        // Measured to the near side of the sphere. With fog ending at 100, a centre 120 away is
        // dropped at radius 10 (110) but goes on to the frustum test at radius 30 (90).
        if (d.fogged && glm::distance(d.position, s.centre) - s.radius > frame_.fog.end) return false;
        return intersects(frusta_[i], s);
    };

    // Within a draw distance of a perspective camera (a map from above shows it all).
    auto near = [&](std::size_t i, float drawDistance, const Sphere& s) {
        // The negated test lets a draw distance of 0 or less mean no limit.
        return !(drawDistance > 0) || cams[i]->orthographic() ||
               glm::distance(frame_.cameras[i].position, s.centre) - s.radius <= drawDistance;
    };

    // How near each group comes to its camera, by group position (groups are not erased yet).
    auto& nearest = groupNearest_;
    nearest.resize(cams.size());
    for (auto& n : nearest) n.clear();
    // Each renderer is tested against every camera, and visible_ is written once at the end, so it
    // is true if at least one of them saw it.
    walk(renderers_, [&](MeshRenderer& r) {
        const GameObject& o = r.gameObject();
        const Mat4 world = o.transform().worldMatrix();  // cached until it or a parent moves
        const MeshKind kind = r.meshKind();
        const Sphere bounds = MeshRenderer::boundsFor(r.localBounds(), world);
        bool visible = false;
        for (std::size_t i = 0; i < cams.size(); ++i) {
            if (!cams[i]->seesLayer(r.layer()) || !seen(i, bounds) || !near(i, r.drawDistance(), bounds))
                continue;
            visible = true;
            // Comes after visible is set: a batched renderer still reports whether it was seen,
            // but adds no instance, which would draw it twice.
            if (r.isBatched()) continue;
            CameraDraw& cam = frame_.cameras[i];
            InstanceGroup& g = groupFor(cam, r, kind);
            g.instances.push_back({world, r.colour(), r.emission()});
            // The group's position is found from its address, which is sound only because nothing
            // has been appended to cam.groups since groupFor returned.
            const auto gi = static_cast<std::size_t>(&g - cam.groups.data());
            if (nearest[i].size() < cam.groups.size()) nearest[i].resize(cam.groups.size(), {{}, 0, kFar, 0});
            const OpaqueDraw here = nearness(cam.position, bounds);
            OpaqueDraw& n = nearest[i][gi];
            // The nearest instance stands for the whole group when the draws are sorted.
            if (here.distance < n.distance) n = here;
        }
        r.visible_ = visible;
    });
    for (std::size_t i = 0; i < cams.size(); ++i) {
        CameraDraw& d = frame_.cameras[i];
        // Counts only the groups that survive the erase below, giving each the index it will have
        // afterwards. With groups full, empty, full, the two draws get 0 and 1; erase_if keeps the
        // order, so these stay right.
        std::size_t kept = 0;
        for (std::size_t g = 0; g < d.groups.size(); ++g) {
            if (d.groups[g].instances.empty()) continue;
            OpaqueDraw o = g < nearest[i].size() ? nearest[i][g] : OpaqueDraw{};
            o.kind = OpaqueDraw::Kind::Group;
            o.index = static_cast<std::uint32_t>(kept++);
            d.opaque.push_back(o);
        }
        std::erase_if(d.groups, [](const InstanceGroup& g) { return g.instances.empty(); });
    }

    // Fills frame_.batches, which the loop below walks; a batch's index is its place in that list,
    // not its id.
    buildBatches();
    for (std::size_t b = 0; b < frame_.batches.size(); ++b) {
        const StaticBatch& batch = *frame_.batches[b].batch;
        for (std::size_t i = 0; i < cams.size(); ++i) {
            // A batch is culled as a whole, by the bounds fixed when it was combined, whichever of
            // its members are enabled now.
            if (!cams[i]->seesLayer(batch.layer) || !seen(i, batch.bounds) ||
                !near(i, batch.drawDistance, batch.bounds))
                continue;
            CameraDraw& d = frame_.cameras[i];
            d.batches.push_back(static_cast<std::uint32_t>(b));
            OpaqueDraw o = nearness(d.position, batch.bounds);
            o.kind = OpaqueDraw::Kind::Batch;
            o.index = static_cast<std::uint32_t>(b);
            d.opaque.push_back(o);
        }
    }
    // Runs once both groups and batches are in the list. On a tie groups stay ahead, having been
    // added first.
    for (auto& d : frame_.cameras) std::stable_sort(d.opaque.begin(), d.opaque.end(), drawsBefore);

    frame_.lines.clear();
    walk(lines_, [&](LineRenderer& l) {
        // A line needs two points to have a segment.
        if (l.points().size() < 2) return;
        LineDraw& d = frame_.lines.emplace_back();
        d.width = l.width();
        d.colour = l.colour();
        d.layer = l.layer();
        d.flat = l.flat();
        d.points = l.points();
        if (!l.useWorldSpace()) {
            const Mat4 world = l.gameObject().transform().worldMatrix();
            for (auto& p : d.points) p = Vec3(world * Vec4(p, 1.f));
        }
        const auto index = static_cast<std::uint32_t>(frame_.lines.size() - 1);
        // Lines are chosen by layer alone, with no test against view, fog or distance.
        for (std::size_t i = 0; i < cams.size(); ++i)
            if (cams[i]->seesLayer(l.layer())) frame_.cameras[i].lines.push_back(index);
    });

    frame_.lights.clear();
    walk(lights_, [&](Light& l) {
        const Transform& t = l.gameObject().transform();
        frame_.lights.push_back({l.type(), t.position(), t.forward(), l.colour(), l.intensity(), l.range(),
                                 t.up(), l.groundGlow()});
    });
    // Needs the finished light list, because it stores indices into it.
    choosePointLights();
    buildShadows();
}

void RenderScene::buildAtmosphere() {
    frame_.fog = fog_;
    frame_.sky = {};
    const Atmosphere* a = nullptr;
    // The first live atmosphere in the list wins. The walk still goes on to the end so that the
    // list is compacted.
    walk(atmospheres_, [&](Atmosphere& at) {
        if (!a) a = &at;
    });
    if (!a) return;
    // The horizon colour serves both fog and sky, so what fades out in the distance meets the sky
    // without an edge.
    frame_.fog = {true, a->skyHorizon(), a->fogStart(), a->fogEnd()};
    frame_.sky = {true, a->skyTop(), a->skyHorizon()};
}

void RenderScene::buildShadows() {
    frame_.shadows.clear();
    walk(shadows_, [&](BlobShadow& b) {
        // Beyond this line the reach is above zero and the height below it, so the division below
        // is defined and `up` stays under 1.
        if (!b.grounded() || !(b.reach() > 0) || b.height() >= b.reach()) return;
        const Transform& t = b.gameObject().transform();
        const Vec3 n = glm::length(b.groundNormal()) > 0 ? glm::normalize(b.groundNormal()) : Vec3(0, 1, 0);
        // The heading laid into the ground's plane; a body standing on its nose keeps its right.
        Vec3 ahead = t.forward() - n * glm::dot(t.forward(), n);
        // Looking straight along the normal leaves almost nothing after the projection, and
        // normalising that would give a meaningless direction.
        if (glm::length(ahead) < 1e-3f) ahead = glm::cross(t.right(), n);
        ahead = glm::normalize(ahead);
        const Vec3 right = glm::cross(n, ahead);
        const float up = b.height() / b.reach();
        // A higher body casts a wider, fainter shadow. At height 1 with reach 4, up is 0.25, the
        // spread is 1.15 and a darkness of 0.6 becomes 0.6 * 0.75 * 0.75, about 0.34.
        const float spread = 1.f + 0.6f * up;
        ShadowDraw& s = frame_.shadows.emplace_back();
        s.centre = b.groundPoint();
        s.normal = n;
        // right and ahead carry half the size as their length, so centre plus or minus both gives
        // the corners.
        s.right = right * (0.5f * b.size().x * spread);
        s.ahead = ahead * (0.5f * b.size().y * spread);
        s.darkness = std::clamp(b.darkness(), 0.f, 1.f) * (1.f - up) * (1.f - up);
    });
    for (std::size_t ci = 0; ci < frame_.cameras.size(); ++ci) {
        // On the ground of a perspective view only: a map seen from above keeps its colours.
        CameraDraw& d = frame_.cameras[ci];
        const Camera* c = d.camera.get();
        if (!c || c->orthographic()) continue;
        for (std::size_t i = 0; i < frame_.shadows.size(); ++i) {
            const ShadowDraw& s = frame_.shadows[i];
            const float r = std::max(glm::length(s.right), glm::length(s.ahead));
            if (s.darkness > 0 && glm::distance(d.position, s.centre) - r < kShadowDistance &&
                intersects(frusta_[ci], {s.centre, r}))
                d.shadows.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

void RenderScene::choosePointLights() {
    // Dark lights add nothing; of the others, those whose reach starts nearest the camera
    // matter most on screen (ties: the brighter, then the first enabled).
    for (auto& d : frame_.cameras) {
        d.pointLights.clear();
        for (std::size_t i = 0; i < frame_.lights.size(); ++i) {
            const LightDraw& l = frame_.lights[i];
            if (l.type == LightType::Point && l.intensity > 0 && l.range > 0 &&
                glm::dot(Vec3(l.colour), Vec3(1.f)) > 0)
                d.pointLights.push_back(static_cast<std::uint32_t>(i));
        }
        auto reach = [&](std::uint32_t i) {
            const LightDraw& l = frame_.lights[i];
            // A light 12 away with range 10 gives 2. Clamping at 0 makes all lights that reach the
            // camera tie, so among them intensity decides.
            return std::max(glm::distance(l.position, d.position) - l.range, 0.f);
        };
        std::stable_sort(d.pointLights.begin(), d.pointLights.end(), [&](std::uint32_t a, std::uint32_t b) {
            const float ra = reach(a), rb = reach(b);
            if (ra != rb) return ra < rb;
            return frame_.lights[a].intensity > frame_.lights[b].intensity;
        });
        // Cut only after sorting, so that the lights dropped are the least important ones.
        if (d.pointLights.size() > kMaxPointLights) d.pointLights.resize(kMaxPointLights);
    }
}

void RenderScene::buildBatches() {
    // Cleared before the erase below, as these entries hold plain pointers into batches_.
    frame_.batches.clear();
    // A batch whose members are all gone is dropped.
    std::erase_if(batches_, [](const std::unique_ptr<StaticBatch>& b) {
        return !b->root.alive() || std::none_of(b->members.begin(), b->members.end(),
                                                [](const auto& m) { return m.renderer.alive(); });
    });
    for (const auto& b : batches_) {
        const GameObject* root = b->root.get();
        if (!root || !root->activeInHierarchy()) continue;
        BatchDraw d;
        d.batch = b.get();
        for (const auto& m : b->members) {
            const MeshRenderer* r = m.renderer.get();
            // A disabled member is left out by skipping its index range; the combined mesh itself
            // is not rebuilt.
            if (!r || !r->isActiveAndEnabled()) continue;
            // Ranges were appended in member order, so neighbours merge. Ranges starting at 0, 36
            // and 72 with counts 36, 36 and 6 become one draw of 78; with the middle one disabled,
            // two draws remain.
            if (!d.ranges.empty() && d.ranges.back().first + d.ranges.back().count == m.range.first)
                d.ranges.back().count += m.range.count;  // contiguous: one draw
            else
                d.ranges.push_back(m.range);
        }
        if (!d.ranges.empty()) frame_.batches.push_back(std::move(d));
    }
}

int RenderScene::combineStatic(GameObject& root) {
    // Built on the first call and kept. The loop relies on the six built-in kinds having enum
    // values 0 to 5, with Content after them.
    if (primitives_[0].positions.empty())
        for (int k = 0; k < 6; ++k)
            primitives_[static_cast<std::size_t>(k)] = buildPrimitive(static_cast<MeshKind>(k));

    // Only batches from this call are open to new members; earlier ones are never extended.
    std::vector<std::unique_ptr<StaticBatch>> made;
    auto sameTexture = [](const std::shared_ptr<const MeshTexture>& a,
                          const std::shared_ptr<const MeshTexture>& b) {
        // Separately loaded textures can hold the same image. The key rules out most differences
        // cheaply, and the bytes settle the rest.
        return a == b || (a && b && a->key == b->key && a->png == b->png);
    };
    auto batchFor = [&](const MeshRenderer& r, BatchCell cell, std::size_t vertices) -> StaticBatch& {
        const std::shared_ptr<const MeshTexture> texture = r.model() ? r.model()->texture : nullptr;
        // Searched from the newest, since the older batches of a split group are the likelier to
        // be full.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if ((*it)->colour == r.colour() && (*it)->emission == r.emission() && (*it)->layer == r.layer() &&
                (*it)->drawDistance == r.drawDistance() && (*it)->cell == cell &&
                sameTexture((*it)->texture, texture) &&
                (*it)->mesh.positions.size() + vertices <= kMaxBatchVertices)
                return **it;
        auto b = std::make_unique<StaticBatch>();
        b->id = nextBatchId_++;
        b->root = Ref<GameObject>(&root);
        b->colour = r.colour();
        b->emission = r.emission();
        b->layer = r.layer();
        b->drawDistance = r.drawDistance();
        b->cell = cell;
        b->texture = texture;
        made.push_back(std::move(b));
        return *made.back();
    };

    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(true)) {
        // Skipping batched renderers keeps a repeated call from baking the same geometry twice.
        if (r->batched_ || !r->gameObject().isStatic()) continue;
        if (r->model() && r->model()->data.positions.size() >= kMergedMeshVertices) continue;
        const MeshKind kind = r->meshKind();
        // A content mesh brings its own geometry; a name that is neither draws as a cube.
        const MeshData& geometry = r->model() ? r->model()->data
                                   : kind == MeshKind::Content
                                       ? primitives_[static_cast<std::size_t>(MeshKind::Cube)]
                                       : primitives_[static_cast<std::size_t>(kind)];
        const Mat4 world = r->gameObject().transform().worldMatrix();
        StaticBatch& b = batchFor(*r, BatchCell::of(MeshRenderer::boundsFor(r->localBounds(), world)),
                                  geometry.positions.size());
        // Read before appending, so that the member's range starts at its own first index.
        const auto first = static_cast<std::uint32_t>(b.mesh.indices.size());
        // Vertices are baked in world space, so moving the object later does not move its part of
        // the batch.
        appendTransformed(geometry, world, b.mesh);
        b.members.push_back(
            {Ref<MeshRenderer>(r), {first, static_cast<std::uint32_t>(b.mesh.indices.size()) - first}});
        r->batched_ = true;
    }

    for (auto& b : made) {
        Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const Vec3& p : b->mesh.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The sphere is centred on the box and reaches its corners: a box of 6 x 8 x 0 has a
        // diagonal of 10 and so a radius of 5.
        b->bounds = {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f};
        batches_.push_back(std::move(b));
    }
    // Moving the pointers out leaves empty entries behind, so the size still counts the batches
    // made.
    return static_cast<int>(made.size());
}

}  // namespace engine
