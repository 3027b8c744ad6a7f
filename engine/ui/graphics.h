#pragma once
// What the UI draws: images (plain or sprite rectangles, optionally filled part-way) and texts.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

namespace engine {

// Something drawn in its object's rectangle. A raycast target takes hits (alpha does not
// matter: an invisible graphic still takes hits).
class Graphic : public Component {
  public:
    Color color{1.f};
    bool raycastTarget = true;
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, color);
        CP_FIELD(v, raycastTarget);
    }
};

enum class ImageType { Simple = 0, Filled = 1 };
// Horizontal and vertical origins: 0 left/bottom, 1 right/top. Radial origins: 0 bottom,
// 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
  public:
    Asset<Sprite> sprite;  // none: a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;  // 0..1, used when type is Filled
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void reflect(FieldVisitor& v) override {
        Graphic::reflect(v);
        CP_FIELD(v, sprite);
        CP_FIELD(v, type);
        CP_FIELD(v, fillMethod);
        CP_FIELD(v, fillAmount);
        CP_FIELD(v, fillOrigin);
        CP_FIELD(v, fillClockwise);
        CP_FIELD(v, preserveAspect);
    }
    // The sprite's name, or empty.
    std::string spriteName() const { return sprite ? sprite->name : std::string{}; }
};

// Anchors of a text in its rectangle: rows upper, middle, lower; columns left, centre, right.
enum class TextAlign {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 14;  // canvas units; the draw list gives it in pixels
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;  // wrap at the rectangle's width, else overflow
    bool bold = false;
    std::string font;  // a font file under content/, empty: the default font
    // A text too large for its rectangle is drawn smaller, down to minFontSize, on the lines
    // it was written with; only below that does it wrap.
    bool bestFit = false;
    int minFontSize = 10;
    // With bestFit: the text the size is chosen for, when `text` is still being typed out
    // towards it (empty: `text` itself), so the letters keep one size as the line grows.
    std::string fitText;

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.f); }
    void reflect(FieldVisitor& v) override {
        Graphic::reflect(v);
        CP_FIELD(v, text);
        CP_FIELD(v, fontSize);
        CP_FIELD(v, alignment);
        CP_FIELD(v, wrap);
        CP_FIELD(v, bold);
        CP_FIELD(v, font);
        CP_FIELD(v, bestFit);
        CP_FIELD(v, minFontSize);
        CP_FIELD(v, fitText);
    }
};

}  // namespace engine
