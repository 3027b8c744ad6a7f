// UI hit testing over a screen of 500 elements (20 panels of 24 buttons with images and labels).
#include <benchmark/benchmark.h>

#include "engine/builtin_types.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

struct Screen500 {
    Engine eng;
    Screen500() {
        registerBuiltinTypes(eng);
        GameObject& c = eng.createObject("Root");
        c.addComponent<RectTransform>();
        c.addComponent<Canvas>();
        c.addComponent<GraphicRaycaster>();
        int made = 1;
        for (int p = 0; p < 20 && made < 500; ++p) {
            GameObject& panel = eng.createObject("Panel", &c);
            auto& prt = panel.addComponent<RectTransform>();
            prt.stretch();
            panel.addComponent<CanvasGroup>();
            ++made;
            for (int b = 0; made < 500 && b < 24; ++b) {
                GameObject& o = eng.createObject("Button", &panel);
                auto& rt = o.addComponent<RectTransform>();
                rt.sizeDelta = {150, 80};
                rt.anchoredPosition = {static_cast<float>((b % 6) * 160 - 400 + p),
                                       static_cast<float>((b / 6) * 90 - 200)};
                o.addComponent<Image>();
                o.addComponent<Button>();
                ++made;
                if (made < 500 && b % 2 == 0) {
                    GameObject& l = eng.createObject("Label", &o);
                    l.addComponent<RectTransform>().stretch();
                    l.addComponent<Text>().text = "Level";
                    ++made;
                }
            }
        }
        eng.service<UiSystem>().updateLayout();
    }
};

// One hit test against a laid-out screen (what every pointer event costs after the layout).
void BM_UiHitTest500(benchmark::State& state) {
    Screen500 s;
    UiSystem& ui = s.eng.service<UiSystem>();
    float x = 0;
    for (auto _ : state) {
        x = x > 1900 ? 0 : x + 7.f;
        benchmark::DoNotOptimize(ui.raycast({x, 540.f}));
    }
}
BENCHMARK(BM_UiHitTest500);

// Layout of the whole screen plus one hit test (what a press from a script costs).
void BM_UiLayoutAndHitTest500(benchmark::State& state) {
    Screen500 s;
    UiSystem& ui = s.eng.service<UiSystem>();
    for (auto _ : state) {
        ui.updateLayout();
        benchmark::DoNotOptimize(ui.raycast({960.f, 540.f}));
    }
}
BENCHMARK(BM_UiLayoutAndHitTest500);

// The same layout in a scene that also holds N objects outside the interface (a city): the
// layout reaches its canvases without walking them.
void BM_UiLayout500AmongSceneObjects(benchmark::State& state) {
    Screen500 s;
    for (int i = 0; i < state.range(0); ++i) s.eng.createObject("Building");
    UiSystem& ui = s.eng.service<UiSystem>();
    for (auto _ : state) ui.updateLayout();
}
BENCHMARK(BM_UiLayout500AmongSceneObjects)->Arg(0)->Arg(20000);

}  // namespace

namespace {

// The render phase's share: layout and the draw list of the 500-element screen.
void BM_UiDrawList500(benchmark::State& state) {
    Screen500 s;
    UiSystem& ui = s.eng.service<UiSystem>();
    for (auto _ : state) {
        ui.updateLayout();
        ui.buildDrawLists();
        benchmark::DoNotOptimize(ui.drawLists().data());
    }
}
BENCHMARK(BM_UiDrawList500);

}  // namespace
