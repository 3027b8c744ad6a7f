/*
 * Makes sprites from two kinds of file: a JSON description of a simple shape, or a PNG image.
 * loadSprite chooses the loader by extension, and each loader checks its input, returning null
 * with a message in `error` at the first problem. Either way the sprite gets its name and size at
 * once but its pixels only through a function handed to drawPixelsLater, so whatever that function
 * needs is captured by value. Shapes are drawn from a signed distance that gives each pixel its
 * edge coverage.
 */
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/png_bytes.h"

namespace engine {

namespace {

// Bounds the sides of described shapes, of sprites made directly by makeShapeSprite and of PNG
// images alike.
constexpr int kMaxSide = 8192;
// Applied twice to a PNG: to the file's size on disk and to its size as four bytes a pixel.
constexpr std::uintmax_t kMaxImageBytes = 64u << 20;

// Signed distance (pixels, negative inside) from p to the shape centred in a w x h box.
float distanceTo(const std::string& shape, Vec2 p, float w, float h, float radius) {
    const Vec2 c(w * 0.5f, h * 0.5f);
    if (shape == "circle") {
        // An ellipse, scaled to a unit circle and back; exact enough for a one-pixel edge.
        const Vec2 r = glm::max(c, Vec2(0.5f));
        // Here the ellipse has radius 1. In a 100 x 50 box the centre gives -1 * 25 = -25 and the
        // point (100, 25) gives 0.
        const Vec2 q = (p - c) / r;
        const float len = glm::length(q);
        return (len - 1.f) * std::min(r.x, r.y);
    }
    // Limited to half the shorter side, beyond which the corner arcs would overlap. Any shape
    // other than "circle" and "rounded" gets square corners.
    const float rr = shape == "rounded" ? std::clamp(radius, 0.f, std::min(c.x, c.y)) : 0.f;
    // Measured from the box shrunk by the corner radius, which is then taken off the distance. In
    // a 20 x 20 box with radius 4, the point (19.5, 10) gives q = (3.5, -6) and a distance of 3.5
    // - 4 = -0.5, just inside; (19.5, 19.5) gives about 4.95 - 4 = 0.95, outside the arc.
    const Vec2 q = glm::abs(p - c) - (c - Vec2(rr));
    return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - rr;
}

// Binary mode keeps the bytes of an image unchanged on platforms that translate line ends. False
// means the file could not be opened; an empty file succeeds with empty text, which the JSON
// parser then refuses.
bool readFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream buf;
    buf << in.rdbuf();
    out = buf.str();
    return true;
}

// Takes four numbers as they are, leaving makeShapeSprite to clamp them to 0..1, or six or eight
// hex digits after a '#'. On failure the returned white is only a filler: callers must look at
// `ok`.
Color parseColor(const nlohmann::json& j, bool& ok) {
    ok = true;
    if (j.is_array() && j.size() == 4 &&
        std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); }))
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            float c[4] = {0, 0, 0, 1};
            // Steps over digit pairs at 1, 3, 5 and 7, so i / 2 is the channel: "#ff8000" gives 1,
            // 0.502, 0 and keeps the preset alpha of 1. The digits were checked above, so stoi
            // cannot throw.
            for (std::size_t i = 1; i + 1 < s.size(); i += 2)
                c[i / 2] = static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f;
            return {c[0], c[1], c[2], c[3]};
        }
    }
    ok = false;
    return Color(1.f);
}

// Every key is optional and has a default, but one that is present must be valid. The sprite is
// made only after all of them have passed.
std::shared_ptr<const Sprite> loadDescription(const std::filesystem::path& file, const std::string& rel,
                                              std::string& error) {
    std::string text;
    if (!readFile(file, text)) {
        error = rel + ": cannot be read";
        return nullptr;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = rel + ": " + e.what();
        return nullptr;
    }
    if (!j.is_object()) {
        error = rel + ": expected {\"name\", \"shape\", \"width\", \"height\", ...}";
        return nullptr;
    }
    // The range is checked as a long long before narrowing to int, so a huge value is refused
    // instead of wrapping into range. A missing key counts as success with the default.
    auto integer = [&](const char* key, int def, int& out) {
        if (!j.contains(key)) return out = def, true;
        if (!j[key].is_number_integer() || j[key].get<long long>() < 1 ||
            j[key].get<long long>() > kMaxSide) {
            error = rel + "." + key + ": expected a whole number from 1 to " + std::to_string(kMaxSide);
            return false;
        }
        out = j[key].get<int>();
        return true;
    };
    int w = 0, h = 0;
    if (!integer("width", 64, w) || !integer("height", 64, h)) return nullptr;
    std::string name = std::filesystem::path(rel).stem().string();
    if (j.contains("name")) {
        if (!j["name"].is_string()) return error = rel + ".name: expected a text", nullptr;
        name = j["name"].get<std::string>();
    }
    std::string shape = "rect";
    if (j.contains("shape")) {
        if (!j["shape"].is_string()) return error = rel + ".shape: expected a text", nullptr;
        shape = j["shape"].get<std::string>();
        if (shape != "rect" && shape != "rounded" && shape != "circle")
            return error =
                       rel + ".shape: expected \"rect\", \"rounded\" or \"circle\", got \"" + shape + "\"",
                   nullptr;
    }
    float radius = 0;
    if (j.contains("radius")) {
        if (!j["radius"].is_number() || !std::isfinite(j["radius"].get<double>()) ||
            j["radius"].get<double>() < 0)
            return error = rel + ".radius: expected a number of pixels, 0 or more", nullptr;
        radius = j["radius"].get<float>();
    }
    Color color(1.f);
    if (j.contains("color")) {
        bool ok = false;
        color = parseColor(j["color"], ok);
        if (!ok) return error = rel + ".color: expected \"#rrggbb\", \"#rrggbbaa\" or 4 numbers", nullptr;
    }
    // A misspelt key is reported instead of quietly leaving its default in force. Keys that start
    // with "//" are let through as comments.
    for (auto& [k, _] : j.items())
        if (k != "name" && k != "shape" && k != "width" && k != "height" && k != "radius" && k != "color" &&
            k.rfind("//", 0) != 0)
            return error = rel + ": unknown key \"" + k + "\"", nullptr;
    return makeShapeSprite(name, shape, w, h, radius, color);
}

// Checks run from cheapest to dearest: size on disk, then the header, then, only if needed, a full
// decode.
std::shared_ptr<const Sprite> loadPng(const std::filesystem::path& file, const std::string& rel,
                                      bool decodeNow, std::string& error) {
    std::error_code ec;
    // file_size returns the largest possible value on error, so without the `ec` test a missing
    // file would be reported as too large rather than unreadable.
    if (std::filesystem::file_size(file, ec) > kMaxImageBytes && !ec) {
        error = rel + ": larger than " + std::to_string(kMaxImageBytes >> 20) + " MB";
        return nullptr;
    }
    std::string bytes;
    if (!readFile(file, bytes)) {
        error = rel + ": cannot be read";
        return nullptr;
    }
    const std::span<const unsigned char> png(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             bytes.size());
    // The size from the header, before anything is decoded: the same cap as generated sprites.
    std::optional<PngSize> size = readPngSize(png);
    if (size && size->exceeds(kMaxSide)) {
        error = rel + ": the image is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                " pixels; at most " + std::to_string(kMaxSide) + " a side";
        return nullptr;
    }
    // Its pixels are held once drawn: a small file may not unpack to more than a large one may be.
    const std::uint64_t decoded =
        size ? static_cast<std::uint64_t>(size->width) * static_cast<std::uint64_t>(size->height) * 4 : 0;
    // Both sides can be within the cap and still fail here: 4096 x 4096 is exactly 64 MB and
    // passes, 8192 x 4096 is 128 MB and does not. An image without a readable header counts as 0
    // and goes on to the decoder.
    if (decoded > kMaxImageBytes) {
        error = rel + ": the image is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                " pixels, " + std::to_string(decoded >> 20) + " MB decoded; at most " +
                std::to_string(kMaxImageBytes >> 20) + " MB";
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = std::filesystem::path(rel).stem().string();
    if (!size || decodeNow) {
        // No header, or a content check that must find a body that does not decode: decode now
        // for the decoder's reason.
        size = checkPngDecodes(png);
        if (!size) {
            error = rel + ": not a readable image (" + pngFailure() + ")";
            return nullptr;
        }
    }
    s->width = size->width;
    s->height = size->height;
    // Decoded when a renderer first asks, from the compressed bytes kept here (a picture of the
    // city is a few kilobytes as a PNG and megabytes as pixels); a body that fails to decode
    // leaves no pixels, which a renderer draws as nothing.
    auto kept = std::make_shared<const std::string>(std::move(bytes));
    // The shared pointer keeps the compressed bytes alive as long as this function exists, and
    // copies of the function share them. `bytes` has been moved from by now, so the `png` span
    // must not be used any more.
    s->drawPixelsLater([kept, checked = *size](std::vector<std::uint8_t>& pixels) {
        decodePng({reinterpret_cast<const unsigned char*>(kept->data()), kept->size()}, checked, pixels);
    });
    return s;
}

}  // namespace

// Clamps size and colour itself, since callers other than loadDescription may pass values nobody
// has checked.
std::shared_ptr<Sprite> makeShapeSprite(std::string name, const std::string& shape, int width, int height,
                                        float radius, Color color) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = std::clamp(width, 1, kMaxSide);
    s->height = std::clamp(height, 1, kMaxSide);
    const int w = s->width, h = s->height;
    // The border takes in the whole corner curve and one pixel more, up to half the shorter side:
    // radius 6.5 gives 8 on a 64 x 64 sprite but 5 on one 10 pixels high.
    if (shape == "rounded")
        s->border =
            std::min(std::ceil(std::max(radius, 0.f)) + 1.f, static_cast<float>(std::min(w, h)) / 2.f);
    const Color c = glm::clamp(color, Color(0.f), Color(1.f));
    s->drawPixelsLater([shape, w, h, radius, c](std::vector<std::uint8_t>& pixels) {
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Sampled at the pixel's centre, hence the half: the first pixel of a plain
                // rectangle lies 0.5 inside the edge and so comes out fully covered.
                const float d =
                    distanceTo(shape, Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                               static_cast<float>(w), static_cast<float>(h), radius);
                // Fades over one pixel across the edge: a distance of -0.5 gives 1, 0 gives 0.5
                // and 0.5 gives 0.
                const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(x)) *
                                          4];
                // Coverage goes into alpha alone. The colour stays the same even in fully
                // transparent pixels, so blending between neighbours does not darken the edge.
                p[0] = byte(c.r);
                p[1] = byte(c.g);
                p[2] = byte(c.b);
                p[3] = byte(c.a * coverage);
            }
    });
    return s;
}

// Only `file` is opened; `relPath` serves for messages and the default name. `decodeNow` matters
// to PNG images only.
std::shared_ptr<const Sprite> loadSprite(const std::filesystem::path& file, const std::string& relPath,
                                         std::string& error, bool decodeNow) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (ext == ".json") return loadDescription(file, relPath, error);
    if (ext == ".png") return loadPng(file, relPath, decodeNow, error);
    error = relPath + ": a sprite is a .png image or a .json description";
    return nullptr;
}

}  // namespace engine
