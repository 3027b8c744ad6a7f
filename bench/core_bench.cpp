// Engine core costs: the per-frame object loop, template instantiation, one preference save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"

namespace {

using engine::Engine;
using engine::GameObject;

// The least a behaviour can do each frame, so the loop itself is what is measured.
class Ticker : public engine::Behaviour {
  public:
    int ticks = 0;
    engine::Ref<GameObject> root;
    void update() override { ++ticks; }
    void reflect(engine::FieldVisitor& v) override { CP_FIELD(v, root); }
};

// One frame of 10,000 live objects, each with one trivial behaviour.
void BM_FrameWith10kObjects(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 10000; ++i) e.createObject("Obj").addComponent<Ticker>();
    e.step(1.0 / 60);  // starts
    for (auto _ : state) e.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kObjects)->Unit(benchmark::kMicrosecond);

// A template of 500 objects (a root, 20 groups of 24), each with a behaviour referring to the
// root; measured: instantiate, then the destroy and sweep that clean it up.
std::shared_ptr<engine::Template> makeTemplate(engine::TypeRegistry& types) {
    types.add<Ticker>("Ticker");
    std::vector<std::shared_ptr<GameObject>> objects;
    auto root = std::make_shared<GameObject>("Big");
    objects.push_back(root);
    auto addTicker = [&](GameObject& o) {
        auto t = std::make_shared<Ticker>();
        t->root = engine::Ref<GameObject>(*root);
        o.addComponent(t);
    };
    addTicker(*root);
    for (int g = 0; g < 20; ++g) {
        auto group = std::make_shared<GameObject>("Group");
        group->setParent(root.get(), false);
        addTicker(*group);
        objects.push_back(group);
        for (int i = 0; i < 24 && objects.size() < 500; ++i) {
            auto leaf = std::make_shared<GameObject>("Leaf");
            leaf->setParent(group.get(), false);
            addTicker(*leaf);
            objects.push_back(leaf);
        }
    }
    // Root first, depth-first, as the template keeps them.
    return std::make_shared<engine::Template>("bench/big.json", std::move(objects));
}

void BM_Instantiate500(benchmark::State& state) {
    Engine e;
    auto tpl = makeTemplate(e.types());
    for (auto _ : state) {
        GameObject& copy = e.instantiate(*tpl);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        e.destroy(copy);
        e.step(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(tpl->objectCount());
}
BENCHMARK(BM_Instantiate500)->Unit(benchmark::kMicrosecond);

// One save of a store with 25 keys (atomic: temporary file, fsync, rename, fsync of the folder).
void BM_PrefSave25Keys(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "cp-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::PrefStore s(dir + "/prefs.json");
        for (int k = 0; k < 20; ++k) s.setInt("Level_" + std::to_string(k), k);
        for (int k = 0; k < 5; ++k)
            s.setString("Text_" + std::to_string(k), "2026-12-23T09:30:00.0000000+01:00");
        int n = 0;
        for (auto _ : state) {
            s.setInt("Coins", ++n);
            if (!s.save()) state.SkipWithError(s.lastError().c_str());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefSave25Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
