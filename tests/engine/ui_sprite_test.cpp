// Sprites from PNG files and from shape descriptions, through the content loader.
#include <gtest/gtest.h>

#include "engine/builtin_types.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/ui/sprite.h"

namespace {

using namespace engine;

TEST(UiSprite, LoadsPngsAndShapesAndRefusesBadFiles) {
    Engine eng{Engine::Config{CP_TEST_DATA, {}}};
    registerBuiltinTypes(eng);
    std::string error;
    auto dot = eng.content().loadAs<Sprite>("ui/Dot.png", error);
    ASSERT_TRUE(dot) << error;
    EXPECT_EQ(dot->name, "Dot");
    EXPECT_EQ(dot->width, 2);
    EXPECT_EQ(dot->pixels().size(), 16u);
    EXPECT_EQ(dot->pixels()[4 + 1], 255);  // second pixel green
    EXPECT_EQ(dot->pixels()[4 + 3], 128);

    auto star = eng.content().loadAs<Sprite>("ui/star.json", error);
    ASSERT_TRUE(star) << error;
    EXPECT_EQ(star->name, "Star");
    EXPECT_EQ(star->pixels()[3], 0) << "a circle leaves its corners clear";
    const std::size_t mid = (16 * 32 + 16) * 4;
    EXPECT_EQ(star->pixels()[mid + 3], 255);
    EXPECT_EQ(star->pixels()[mid + 0], 255);  // #ffd700
    EXPECT_EQ(star->pixels()[mid + 1], 0xd7);

    EXPECT_FALSE(eng.content().loadAs<Sprite>("ui/broken.png", error));
    EXPECT_NE(error.find("ui/broken.png: not a readable image"), std::string::npos) << error;
    EXPECT_FALSE(eng.content().loadAs<Sprite>("ui/bad_shape.json", error));
    EXPECT_NE(error.find("ui/bad_shape.json.shape"), std::string::npos) << error;

    auto rounded = makeShapeSprite("Pill", "rounded", 40, 20, 10, Color(1.f));
    EXPECT_EQ(rounded->pixels()[3], 0);
    EXPECT_EQ(rounded->pixels()[(10 * 40 + 20) * 4 + 3], 255);
}

// A renderer frees a sprite's pixels once it holds them: a PNG or a shape draws them again when
// asked, the same bytes; pixels set by hand have nothing to draw from and stay.
TEST(UiSprite, ReleasedPixelsAreDrawnAgainAndSetOnesStay) {
    Engine eng{Engine::Config{CP_TEST_DATA, {}}};
    registerBuiltinTypes(eng);
    std::string error;
    auto dot = eng.content().loadAs<Sprite>("ui/Dot.png", error);
    ASSERT_TRUE(dot) << error;
    auto star = makeShapeSprite("Star", "circle", 8, 8, 0, Color(1.f));
    for (const Sprite* s : {dot.get(), static_cast<const Sprite*>(star.get())}) {
        const std::vector<std::uint8_t> first = s->pixels();
        ASSERT_EQ(first.size(), static_cast<std::size_t>(s->width * s->height * 4)) << s->name;
        s->releasePixels();
        EXPECT_EQ(s->pixels(), first) << s->name;
    }
    Sprite plain;
    plain.width = plain.height = 1;
    plain.setPixels({1, 2, 3, 4});
    plain.releasePixels();
    EXPECT_EQ(plain.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

}  // namespace
