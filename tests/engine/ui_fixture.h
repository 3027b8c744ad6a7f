#pragma once
// Builds small UIs by hand for the UI tests: a 1920 x 1080 screen, canvases without scaling
// (one canvas unit is one pixel), elements placed by their centre relative to the screen centre.
#include <gtest/gtest.h>

#include "engine/builtin_types.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace uitest {

using namespace engine;

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() { registerBuiltinTypes(eng); }

    GameObject& canvas(const std::string& name, int sortOrder = 0, bool hits = true) {
        GameObject& o = eng.createObject(name);
        o.addComponent<RectTransform>();
        o.addComponent<Canvas>().sortOrder = sortOrder;
        if (hits) o.addComponent<GraphicRaycaster>();
        return o;
    }
    void dispatcher() {
        GameObject& o = eng.createObject("EventSystem");
        o.addComponent<EventSystem>();
        o.addComponent<InputModule>();
    }
    // An element centred `offset` pixels from its parent's centre (y up).
    GameObject& rect(GameObject& parent, const std::string& name, Vec2 offset, Vec2 size) {
        GameObject& o = eng.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchoredPosition = offset;
        rt.sizeDelta = size;
        return o;
    }
    Image& image(GameObject& parent, const std::string& name, Vec2 offset, Vec2 size) {
        return rect(parent, name, offset, size).addComponent<Image>();
    }
    // A button that counts its clicks into `clicks`.
    Button& button(GameObject& parent, const std::string& name, Vec2 offset, Vec2 size, int& clicks) {
        GameObject& o = rect(parent, name, offset, size);
        o.addComponent<Image>();
        Button& b = o.addComponent<Button>();
        b.clicked.add([&clicks] { ++clicks; });
        return b;
    }
    Input& input() { return eng.service<Input>(); }
    UiSystem& ui() { return eng.service<UiSystem>(); }
    void frame() { eng.step(1.0 / 60.0); }
    // Press and release at a screen point (pixels, top-left, y down) within one frame.
    void tap(Vec2 at) {
        input().queuePointer(PointerAction::Down, at);
        input().queuePointer(PointerAction::Up, at);
        frame();
    }
    static constexpr Vec2 kCentre{960.f, 540.f};

    Engine eng;
};

}  // namespace uitest
