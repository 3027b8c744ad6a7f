/*
 * Registers surfaces with the UI system while they are enabled, folds the opacity groups over an
 * object into one state, and turns a scaler's settings into a scale. The group walk and the scale
 * calculations change nothing and read the settings afresh on each call, so a changed field shows
 * in the next result.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::awake() {
    engine().service<UiSystem>();
}
void Canvas::onEnable() {
    engine().service<UiSystem>().add(*this);
}
void Canvas::onDisable() {
    if (auto* ui = engine().findService<UiSystem>()) ui->remove(*this);
}

void InputModule::awake() {
    engine().service<UiSystem>();
}

void makeInputSurface(GameObject& root, int sortOrder) {
    root.addComponent<Canvas>().sortOrder = sortOrder;
    auto& scaler = root.addComponent<CanvasScaler>();
    scaler.scaleMode = CanvasScaler::ScaleWithScreenSize;
    scaler.matchWidthOrHeight = 0.5f;
    root.addComponent<GraphicRaycaster>();
    root.addComponent<EventSystem>();
    root.addComponent<InputModule>();
}

GroupState groupStateOf(const GameObject& o) {
    GroupState s;
    for (const GameObject* p = &o; p; p = p->parent()) {
        const CanvasGroup* g = p->getComponent<CanvasGroup>();
        // A disabled group is passed over whole, its ignoreParentGroups included. An enabled one
        // counts before it can end the walk: nested alphas of 0.5 and 0.5 give 0.25, or 0.5 if the
        // inner group ignores its parents.
        if (!g || !g->enabled()) continue;
        s.alpha *= std::clamp(g->alpha, 0.f, 1.f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return s;
}

namespace {

bool usable(float v) {
    return std::isfinite(v) && v > 0.f;
}

// Dots per inch of one unit of physical size.
float unitDpi(int unit) {
    switch (unit) {
        case CanvasScaler::Centimeters:
            return 2.54f;
        case CanvasScaler::Millimeters:
            return 25.4f;
        case CanvasScaler::Inches:
            return 1.f;
        case CanvasScaler::Picas:
            return 6.f;
        case CanvasScaler::Points:
        default:
            return 72.f;
    }
}

}  // namespace

float CanvasScaler::computeScaleFactor(Vec2 screen, float dpi) const {
    float f = 1.f;
    switch (scaleMode) {
        case ScaleWithScreenSize: {
            if (!usable(referenceResolution.x) || !usable(referenceResolution.y) || !usable(screen.x) ||
                !usable(screen.y))
                return 1.f;
            const float w = screen.x / referenceResolution.x, h = screen.y / referenceResolution.y;
            if (screenMatchMode == Expand) {
                f = std::min(w, h);
            } else if (screenMatchMode == Shrink) {
                f = std::max(w, h);
            } else {
                // Blend in log space, so that halving the width and doubling the height cancel out.
                const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
                // A 960x2160 screen on a 1920x1080 reference gives w 0.5 and h 2; at m 0.5 the
                // logs -1 and 1 cancel to a factor of 1, where a plain average would give 1.25.
                f = std::exp2(std::log2(w) * (1.f - m) + std::log2(h) * m);
            }
            break;
        }
        case ConstantPhysicalSize: {
            const float screenDpi = usable(dpi) ? dpi : fallbackScreenDPI;
            // At 96 dpi a point is 96 / 72 = 1.33 pixels.
            f = screenDpi / unitDpi(physicalUnit);
            break;
        }
        case ConstantPixelSize:
        default:
            f = scaleFactor;
            break;
    }
    // Catches what the cases let through, such as a scaleFactor of 0 or an unusable fallback DPI.
    return usable(f) ? f : 1.f;
}

float CanvasScaler::computeReferencePixelsPerUnit() const {
    if (scaleMode != ConstantPhysicalSize || !usable(defaultSpriteDPI)) return referencePixelsPerUnit;
    // With the default settings in points: 100 * 72 / 96 = 75.
    return referencePixelsPerUnit * unitDpi(physicalUnit) / defaultSpriteDPI;
}

}  // namespace engine
