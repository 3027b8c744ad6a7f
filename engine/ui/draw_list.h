#pragma once
// What the renderer draws of the UI, rebuilt in every frame's render phase (UiSystem::drawLists).
// Plain data: it stays valid after the frame, whatever happens to the scene objects.
//
// Space: screen pixels, origin top-left, y down. Draw the surfaces in the order given (ascending
// sort order), and the items of each in order (later items over earlier ones). Colours are
// straight (not premultiplied) alpha, with the opacity groups and the disabled tint applied.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphics.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// One particle of a particle item: a turned rectangle, pixels.
struct UiParticle {
    Vec2 centre{0.f};
    Vec2 size{0.f};
    float rotation = 0.f;  // degrees clockwise on screen
    Color color{1.f};
};

struct UiDrawItem {
    enum class Kind { Quad, Text, Particles };
    Kind kind = Kind::Quad;
    UiRect rect;  // where to draw, pixels; for a horizontal or vertical fill already cut down
    UiRect clip;  // draw nothing outside it (a scissor rectangle), pixels
    Color color{1.f};

    // Quad: the sprite (none: a plain rectangle in `color`, which also tints the sprite) and the
    // part of it to show (u right, v down, 0..1).
    std::shared_ptr<const Sprite> sprite;
    UiRect uv{Vec2(0.f), Vec2(1.f)};
    // A radial fill the renderer cuts itself: show `fillAmount` of a full turn from
    // `fillOrigin` (0 bottom, 1 right, 2 top, 3 left), clockwise or not. Off for other images.
    bool radial = false;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // A whole image (not filled part-way) turned about its rectangle's centre, degrees
    // clockwise on screen.
    float rotation = 0.f;

    // Text: lay out `text` inside `rect` at `fontSize` pixels, aligned, wrapped at the width
    // or not; `font` is a content path, empty for the default font.
    std::string text;
    float fontSize = 14.f;
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true;
    bool bold = false;
    std::string font;
    float minFontSize = 0.f;  // above 0: shrink down to this size to fit the rectangle
    std::string fitText;      // with minFontSize: the size is chosen for this text (empty: `text`)

    // Particles: every particle of an emitter, in `sprite` (none: plain), drawn in one go.
    std::vector<UiParticle> particles;

    std::string object;  // the scene object's name, for debugging
};

// A graphic that draws items of its own in its rectangle (a minimap: a picture, lines and
// markers) instead of the one item of an image or a text.
class ItemGraphic : public Graphic {
  public:
    // `rect` and `clip` in screen pixels; `tint` is the graphic's colour with its groups'
    // opacity applied. Items are appended in drawing order.
    virtual void addItems(const UiRect& rect, const UiRect& clip, Color tint,
                          std::vector<UiDrawItem>& out) const = 0;
};

struct UiCanvasDraw {
    std::string name;  // the surface's object
    int sortOrder = 0;
    float scaleFactor = 1.f;
    std::vector<UiDrawItem> items;
};

}  // namespace engine
