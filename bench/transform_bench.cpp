// World pose reads and writes through hierarchies: a deep chain whose root moves every frame
// (a vehicle with nested wheels, lights and attachments, read by the renderer and the physics),
// the same chain standing still, and world writes at the bottom of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"

namespace {

using namespace engine;

// 20 chains of `depth` objects, each link turned and offset from its parent.
struct Forest {
    Engine e;
    std::vector<GameObject*> roots;
    std::vector<GameObject*> all;
    explicit Forest(int depth) {
        for (int c = 0; c < 20; ++c) {
            GameObject* o = &e.createObject("Root");
            o->transform().setPosition({static_cast<float>(c) * 3.f, 0.f, 0.f});
            roots.push_back(o);
            all.push_back(o);
            for (int d = 1; d < depth; ++d) {
                o = &e.createObject("Link", o);
                o->transform().setLocalPosition({0.f, 0.5f, 1.f});
                o->transform().setLocalEulerAngles({0.f, 7.f, 3.f});
                all.push_back(o);
            }
        }
    }
};

// Every object's world position, rotation and matrix, once a frame; {depth, roots move}.
void TransformWorldReads(benchmark::State& state) {
    Forest f(static_cast<int>(state.range(0)));
    const bool moving = state.range(1) != 0;
    float t = 0.f;
    for (auto _ : state) {
        if (moving) {
            t += 0.01f;
            for (GameObject* r : f.roots) r->transform().setLocalEulerAngles({0.f, t, 0.f});
        }
        for (GameObject* o : f.all) {
            const Transform& tr = o->transform();
            benchmark::DoNotOptimize(tr.position());
            benchmark::DoNotOptimize(tr.rotation());
            benchmark::DoNotOptimize(tr.worldMatrix());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(f.all.size()));
}
BENCHMARK(TransformWorldReads)->Args({4, 1})->Args({32, 1})->Args({32, 0})->Unit(benchmark::kMicrosecond);

// The deepest object of each chain moved in world space and read back, as physics writes back
// a body parented under moving objects.
void TransformDeepWrites(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    Forest f(depth);
    std::vector<GameObject*> leaves;
    for (std::size_t i = static_cast<std::size_t>(depth) - 1; i < f.all.size();
         i += static_cast<std::size_t>(depth))
        leaves.push_back(f.all[i]);
    float t = 0.f;
    for (auto _ : state) {
        t += 0.01f;
        for (GameObject* l : leaves) {
            Transform& tr = l->transform();
            tr.setPosition(tr.position() + Vec3(0.f, 0.f, 0.001f));
            tr.setRotation(tr.rotation() * quatFromEuler({0.f, t, 0.f}));
            benchmark::DoNotOptimize(tr.position());
            benchmark::DoNotOptimize(tr.rotation());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(leaves.size()));
}
BENCHMARK(TransformDeepWrites)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
