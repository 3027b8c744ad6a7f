#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/math.h"
#include "platform/sdl/gl_object.h"
#include "platform/sdl/ui_atlas.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

enum class TextAlign { Left, Center, Right };

// How a text is rasterised: pixel size after the resolution scale, weight, wrap width in
// pixels (0: only at line breaks) and the alignment of the lines within the block.
struct TextStyle {
    int pixelSize = 16;
    bool bold = false;
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    std::string fontFile;  // a .ttf file; empty: the shipped sans (bold or regular)
};

// A text rendered white on transparent into a texture; the draw tints it.
struct TextTexture {
    GlTexture texture;  // its own, when the shared atlas had no room
    GLuint id = 0;      // what to draw with: the atlas or `texture`
    engine::Vec4 uv{0.f, 0.f, 1.f, 1.f};
    int width = 0;
    int height = 0;
    std::uint64_t generation = 0;  // the atlas's, when it is in there
};

// Text textures through SDL2_ttf, cached by text and style; an entry unused for a few
// seconds of frames is freed. Fonts are opened once per pixel size.
class TextCache {
  public:
    explicit TextCache(std::string fontDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False with `error` when SDL2_ttf cannot start or the shipped fonts are missing.
    bool init(std::string& error);
    // Texts are packed into `atlas` when there is room (none: each has its own texture).
    void setAtlas(UiAtlas* atlas) { atlas_ = atlas; }
    // The texture for `text`, or null for an empty text (or a font that failed to load).
    const TextTexture* get(const std::string& text, const TextStyle& style);
    // Height in pixels of one line at this style.
    int lineHeight(const TextStyle& style);
    void endFrame();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Key {
        std::string text;
        int pixelSize;
        bool bold;
        int wrapWidth;
        TextAlign align;
        std::string fontFile;
        bool operator<(const Key& o) const {
            return std::tie(text, pixelSize, bold, wrapWidth, align, fontFile) <
                   std::tie(o.text, o.pixelSize, o.bold, o.wrapWidth, o.align, o.fontFile);
        }
    };
    struct Entry {
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* font(const TextStyle& style);

    std::string fontDir_;
    UiAtlas* atlas_ = nullptr;
    bool started_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // by file and size
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
