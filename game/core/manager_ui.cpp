/*
 * Builds the object tree the menus are drawn in and controls how visible it is. The outer object
 * carries the CanvasGroup and the inner one the canvas with its input components, so one alpha
 * fades everything beneath. Until createUiRoot has run, uiRoot gives null and setUiOpacity does
 * nothing.
 */
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/manager.h"

namespace game {

void Manager::createUiRoot() {
    auto* e = engineOrNull();
    if (!e) return;
    engine::GameObject& outer = e->createObject("UIRoot");
    auto& group = outer.addComponent<engine::CanvasGroup>();
    group.alpha = 1;
    uiGroup() = engine::Ref<engine::CanvasGroup>(&group);

    engine::GameObject& inner = e->createObject("Canvas", &outer);
    auto& canvas = inner.addComponent<engine::Canvas>();
    uiCanvas() = engine::Ref<engine::Canvas>(&canvas);
    uiEventSystem() = engine::Ref<engine::EventSystem>(&inner.addComponent<engine::EventSystem>());
    uiRaycaster() = engine::Ref<engine::GraphicRaycaster>(&inner.addComponent<engine::GraphicRaycaster>());
    uiInputModule() = engine::Ref<engine::InputModule>(&inner.addComponent<engine::InputModule>());
    if (config()->gameGUI.useCanvasScaler) {
        const CanvasScalerInformation& info = config()->gameGUI.canvasScaler;
        auto& scaler = inner.addComponent<engine::CanvasScaler>();
        scaler.defaultSpriteDPI = info.defaultSpriteDPI;
        scaler.fallbackScreenDPI = info.fallbackScreenDPI;
        scaler.matchWidthOrHeight = info.matchWidthOrHeight;
        scaler.physicalUnit = info.physicalUnit;
        scaler.referencePixelsPerUnit = info.referencePixelsPerUnit;
        scaler.referenceResolution = info.referenceResolution;
        scaler.scaleFactor = info.scaleFactor;
        scaler.screenMatchMode = info.screenMatchMode;
        scaler.scaleMode = info.scaleMode;
    }
}

// This is the inner "Canvas" object, not the outer "UIRoot": what is parented to it lies inside
// both the canvas and the fading group.
engine::GameObject* Manager::uiRoot() {
    engine::Canvas* c = uiCanvas().get();
    return c ? c->owner() : nullptr;
}

void Manager::setUiOpacity(float alpha) {
    if (engine::CanvasGroup* g = uiGroup().get()) g->alpha = alpha;
}

// Without a group the answer is 0, the same as for a UI that is fully faded out.
float Manager::uiOpacity() {
    engine::CanvasGroup* g = uiGroup().get();
    return g ? g->alpha : 0.f;
}

}  // namespace game
