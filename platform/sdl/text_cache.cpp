/*
 * Rasterises strings with SDL2_ttf and hands out GL textures for them, keyed by text and style. A
 * miss opens or reuses a font, draws the text in white, converts it to RGBA and packs it into the
 * shared atlas, or uploads it to its own texture when the atlas is absent or refuses it. A frame
 * counter stamps entries on use so that endFrame() can drop stale ones. init() comes first, and
 * get() needs a current GL context.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/sdl/font_lookup.h"

namespace platform {

namespace {
// Frames an unused text stays cached (about five seconds at 60 fps).
constexpr std::uint64_t kKeepFrames = 300;
// Largest glyph size rasterised; bigger requests are clamped to keep textures small.
constexpr int kMaxPixelSize = 256;
}  // namespace

TextCache::TextCache(std::string fontDir) : fontDir_(std::move(fontDir)) {}

TextCache::~TextCache() {
    // Fonts must be closed before TTF_Quit(); a remembered failure is a null entry and is skipped.
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (started_) TTF_Quit();
}

bool TextCache::init(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    started_ = true;
    // Kept because the next line overwrites fontDir_, and the error still has to name this folder.
    const std::string contentFonts = fontDir_;
    fontDir_ = findFontDir({kSystemFontDir, contentFonts}, {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"});
    if (fontDir_.empty()) {
        error = std::string("the fonts DejaVuSans.ttf and DejaVuSans-Bold.ttf are in neither ") +
                kSystemFontDir + " (Debian's fonts-dejavu-core) nor " + contentFonts;
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(const TextStyle& style) {
    const int pixelSize = std::clamp(style.pixelSize, 4, kMaxPixelSize);
    const std::string path =
        !style.fontFile.empty()
            ? style.fontFile
            : (std::filesystem::path(fontDir_) / (style.bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"))
                  .string();
    // Bold for a custom file is a style set on the font object, so bold and regular need separate
    // objects. The shipped fonts already differ by path.
    auto key = std::make_pair(path + (style.bold && !style.fontFile.empty() ? "#bold" : ""), pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (f && !style.fontFile.empty() && style.bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;  // a failure is remembered too, so it is not retried every frame
    return f;
}

int TextCache::lineHeight(const TextStyle& style) {
    TTF_Font* f = font(style);
    return f ? TTF_FontLineSkip(f) : style.pixelSize;
}

const TextTexture* TextCache::get(const std::string& text, const TextStyle& style) {
    if (text.empty() || style.pixelSize <= 0) return nullptr;
    // A negative wrap width becomes 0; cast to Uint32 below, -1 would otherwise ask for a width of
    // 4294967295.
    Key key{text, style.pixelSize, style.bold, std::max(0, style.wrapWidth), style.align, style.fontFile};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Generation 0 marks a text with its own texture, which an atlas reset does not touch; an
        // initialised atlas counts from 1.
        const TextTexture& t = it->second.tex;
        // Packed before the atlas started over: render it again.
        if (t.generation == 0 || (atlas_ && t.generation == atlas_->generation())) {
            it->second.lastUsed = frame_;
            return &it->second.tex;
        }
        entries_.erase(it);
    }
    TTF_Font* f = font(style);
    if (!f) return nullptr;
    // Alignment is state of the font object, which texts of different alignments share, so it is
    // set before each render.
    TTF_SetFontWrappedAlign(f, style.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    // The wrapped renderer also breaks at '\n'; a wrap width of 0 breaks only there.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(key.wrapWidth));
    if (!s) return nullptr;
    // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order both
    // upload paths expect.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    Entry e;
    e.lastUsed = frame_;
    e.tex.width = rgba->w;
    e.tex.height = rgba->h;
    if (atlas_) {
        if (auto uv = atlas_->add(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h,
                                  rgba->pitch / 4)) {
            e.tex.id = atlas_->texture();
            e.tex.uv = *uv;
            e.tex.generation = atlas_->generation();
            SDL_FreeSurface(rgba);
            auto [pos, ok] = entries_.emplace(std::move(key), std::move(e));
            return &pos->second.tex;
        }
    }
    e.tex.texture.create();
    e.tex.id = e.tex.texture;
    glBindTexture(GL_TEXTURE_2D, e.tex.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    // UiAtlas::add() uploads tightly packed rows without setting the row length, so a value left
    // here would skew its pictures.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    auto [pos, ok] = entries_.emplace(std::move(key), std::move(e));
    return &pos->second.tex;
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A text last used at frame 10 survives frame 310 and is dropped at 311. Its atlas space
        // comes back only when the atlas starts over.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
