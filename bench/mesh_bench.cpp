// Reading content meshes: the largest city piece the generators write, and a hostile file of
// seven nodes each listing the next 20 times (20^6 copies), which must be refused in
// milliseconds, not gigabytes later.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "engine/render/mesh_asset.h"
#include "tests/engine/glb_fixture.h"

namespace {

std::vector<unsigned char> readBytes(const char* rel) {
    std::ifstream in(std::string(CP_CONTENT_DIR) + "/" + rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadCityMesh(benchmark::State& state) {
    const auto bytes = readBytes("city/blocks_0_-1.glb");
    for (auto _ : state) {
        engine::MeshAsset mesh;
        std::string error;
        if (!engine::readGlb(bytes, mesh, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh.data.positions.data());
    }
}
BENCHMARK(BM_ReadCityMesh)->Unit(benchmark::kMillisecond);

void BM_RefuseMeshFanOut(benchmark::State& state) {
    glbtest::Gltf g;
    for (int i = 0; i < 6; ++i) g.node({}, {}, false, std::vector<int>(20, i + 1));
    g.node({}, {}, true);
    const auto bytes = g.glb();
    for (auto _ : state) {
        engine::MeshAsset mesh;
        std::string error;
        if (engine::readGlb(bytes, mesh, error)) state.SkipWithError("the fan-out was read");
        benchmark::DoNotOptimize(error.data());
    }
}
BENCHMARK(BM_RefuseMeshFanOut)->Unit(benchmark::kMillisecond);

}  // namespace
