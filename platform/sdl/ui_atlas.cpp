/*
 * Packs RGBA pictures into one square texture, left to right in rows called shelves, and returns
 * where each landed as uv coordinates. Pictures are not removed singly: once one finds no room
 * below, a flag is set and resetIfFull() restarts the packing. The generation number then changes,
 * which tells holders of older uvs to add their pictures again.
 */
#include "platform/sdl/ui_atlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
constexpr int kPad = 2;  // repeated edge pixels on every side
}

bool UiAtlas::init() {
    texture_.create();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needs the texture created above, as add() refuses without one; it also moves the generation
    // from 0 to 1.
    clear();
    return texture_ != 0;
}

void UiAtlas::clear() {
    x_ = y_ = shelf_ = 0;
    wantsReset_ = false;
    ++generation_;
    const std::uint8_t white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    if (auto uv = add(white, 4, 4, 4)) {
        // Collapses the patch to its centre, so filtering meets only white: on an empty atlas the
        // corners 2/2048 and 6/2048 give 4/2048.
        const float cu = (uv->x + uv->z) / 2, cv = (uv->y + uv->w) / 2;
        white_ = {cu, cv, cu, cv};
    }
}

void UiAtlas::resetIfFull() {
    if (wantsReset_) clear();
}

std::optional<engine::Vec4> UiAtlas::add(const std::uint8_t* rgba, int w, int h, int pitch) {
    // An oversized picture does not ask for a reset, since an empty atlas would refuse it too.
    if (!texture_ || w <= 0 || h <= 0 || w > kLargest || h > kLargest) return std::nullopt;
    const int pw = w + 2 * kPad, ph = h + 2 * kPad;
    // With x_ at 2000, a picture 60 wide needs 64 and would end at 2064, so it opens a new shelf
    // below the tallest of this one.
    if (x_ + pw > kSize) {
        x_ = 0;
        y_ += shelf_;
        shelf_ = 0;
    }
    if (y_ + ph > kSize) {
        wantsReset_ = true;
        return std::nullopt;
    }
    // The picture with its edge pixels repeated kPad times around it.
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4);
    for (int y = 0; y < ph; ++y) {
        // Clamping repeats the edges: for a height of 4, rows 0 to 2 read source row 0 and rows 5
        // to 7 read row 3.
        const int sy = std::clamp(y - kPad, 0, h - 1);
        for (int x = 0; x < pw; ++x) {
            const int sx = std::clamp(x - kPad, 0, w - 1);
            const std::uint8_t* s = rgba + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(pitch) +
                                            static_cast<std::size_t>(sx)) *
                                               4;
            std::copy(s, s + 4,
                      &padded[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pw) +
                               static_cast<std::size_t>(x)) *
                              4]);
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x_, y_, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
    const float k = 1.f / static_cast<float>(kSize);
    // The uvs leave out the padding: a picture 100 wide placed at x_ = 0 spans 2/2048 to 102/2048.
    const engine::Vec4 uv{static_cast<float>(x_ + kPad) * k, static_cast<float>(y_ + kPad) * k,
                          static_cast<float>(x_ + kPad + w) * k, static_cast<float>(y_ + kPad + h) * k};
    x_ += pw;
    shelf_ = std::max(shelf_, ph);
    return uv;
}

}  // namespace platform
