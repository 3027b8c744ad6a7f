#pragma once
// The surfaces and their helpers: an overlay surface (Canvas), opacity groups, the resolution
// scaler, the event dispatcher, the hit tester and the input module.
#include "engine/core/component.h"

namespace engine {

class GameObject;

// A screen-space overlay surface drawn over the 3D view. Surfaces are drawn in ascending sort
// order (equal orders in creation order) and hit in the reverse order. A Canvas below another
// Canvas is part of the outer surface.
class Canvas : public Component {
  public:
    int sortOrder = 0;
    void reflect(FieldVisitor& v) override { CP_FIELD(v, sortOrder); }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    // Canvas units to screen pixels, from the last layout pass.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float f) { scaleFactor_ = f; }

  private:
    float scaleFactor_ = 1.f;
};

// Opacity and input for everything under its object. Nested groups multiply their alpha and
// combine their switches, unless a group ignores the groups above it.
class CanvasGroup : public Component {
  public:
    float alpha = 1.f;
    bool interactable = true;    // false: controls under it are inert (they still take hits)
    bool blocksRaycasts = true;  // false: hits pass through everything under it
    bool ignoreParentGroups = false;
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, alpha);
        CP_FIELD(v, interactable);
        CP_FIELD(v, blocksRaycasts);
        CP_FIELD(v, ignoreParentGroups);
    }
};

// What the opacity groups above (and on) an object make of it.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const GameObject& o);

// Resolution scaling of the surface on the same object.
class CanvasScaler : public Component {
  public:
    enum ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum PhysicalUnit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    float defaultSpriteDPI = 96.f;   // pixels per inch of sprite images (physical size)
    float fallbackScreenDPI = 96.f;  // assumed when the screen reports none
    float matchWidthOrHeight = 0.f;  // 0 follow the width, 1 the height
    int physicalUnit = Points;
    float referencePixelsPerUnit = 100.f;
    Vec2 referenceResolution{1920.f, 1080.f};
    float scaleFactor = 1.f;  // constant pixel size
    int screenMatchMode = MatchWidthOrHeight;
    int scaleMode = ConstantPixelSize;

    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, defaultSpriteDPI);
        CP_FIELD(v, fallbackScreenDPI);
        CP_FIELD(v, matchWidthOrHeight);
        CP_FIELD(v, physicalUnit);
        CP_FIELD(v, referencePixelsPerUnit);
        CP_FIELD(v, referenceResolution);
        CP_FIELD(v, scaleFactor);
        CP_FIELD(v, screenMatchMode);
        CP_FIELD(v, scaleMode);
    }

    // Canvas units to pixels for a screen of `screen` pixels at `dpi` (0: unknown). Always a
    // finite number above 0; nonsense settings give 1.
    float computeScaleFactor(Vec2 screen, float dpi) const;
    // Sprite pixels per world unit after physical scaling (referencePixelsPerUnit otherwise).
    float computeReferencePixelsPerUnit() const;
};

// The event dispatcher of a surface. With an input module beside it, pointer and finger
// input reaches the controls of every surface that has a hit tester.
class EventSystem : public Component {
  public:
    int pixelDragThreshold = 10;  // screen pixels a press must move before it becomes a drag
    void reflect(FieldVisitor& v) override { CP_FIELD(v, pixelDragThreshold); }
};

// The hit tester of the surface on the same object; a surface without one takes no hits and
// blocks none.
class GraphicRaycaster : public Component {
  public:
    void reflect(FieldVisitor&) override {}
};

// Feeds the pointer and the fingers of Input to the event dispatcher on the same object.
class InputModule : public Component {
  public:
    void reflect(FieldVisitor&) override {}
    void awake() override;
};

// Makes `root` (which already has its RectTransform) a surface of its own that takes input, such
// as a dialog or an ad: drawn and hit at `sortOrder`, scaled from the reference layout halfway
// between the screen's width and height, with its own dispatcher, hit tester and input module.
void makeInputSurface(GameObject& root, int sortOrder);

// Clips what is under its object to its rectangle, for drawing and for hits.
class RectMask : public Component {
  public:
    void reflect(FieldVisitor&) override {}
};

}  // namespace engine
