// Any bytes as a scenario script, run against the test menu: every line runs, fails with a
// message or ends the script, never crashes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/scenario.h"
#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/ui/controls.h"

namespace {

// The one game type the test menu names besides the engine's own.
class Counter : public engine::Behaviour {
  public:
    int count = 0;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> icon;
    void reflect(engine::FieldVisitor& v) override {
        CP_FIELD(v, count);
        CP_FIELD(v, label);
        CP_FIELD(v, icon);
    }
    void Add(int n) { count += n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine eng{engine::Engine::Config{CP_TEST_DATA, {}}};
    app::registerEverything(eng);
    eng.types().add<Counter>("Counter").op("Add", &Counter::Add);
    std::string error;
    if (auto t = eng.content().loadTemplate("ui/menu.json", error)) eng.instantiate(*t);
    std::ostringstream out;
    app::ScenarioRunner runner(eng, 60, out);
    app::extendScenario(runner, eng);
    // Frames past a small budget are skipped, so a long wait costs nothing.
    long frames = 0;
    runner.setFrameRunner([&eng, &frames] {
        if (++frames <= 600) eng.step(1.0 / 60.0);
    });
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(script);
    if (out.str().find(" passed, ") == std::string::npos) __builtin_trap();  // the closing line always comes
    return 0;
}
