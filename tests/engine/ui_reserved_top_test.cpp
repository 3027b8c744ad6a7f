// A band reserved along the top of the screen (a banner's place): the surfaces under the given
// sort order lay out, draw and take hits below it; those above keep the whole screen.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui_fixture.h"

namespace {

using namespace engine;

class ReservedTop : public uitest::UiFixture {};

TEST_F(ReservedTop, SurfacesBelowTheBandLayOutUnderIt) {
    dispatcher();
    GameObject& game = canvas("Game", 0);
    int clicks = 0;
    Button& b = button(game, "TopButton", Vec2(0.f), Vec2(400.f, 100.f), clicks);
    auto* rt = b.gameObject().getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.5f, 1.f);
    GameObject& banner = canvas("Banner", 25000, false);
    GameObject& strip = rect(banner, "Strip", Vec2(0.f), Vec2(640.f, 100.f));
    auto* srt = strip.getComponent<RectTransform>();
    srt->anchorMin = srt->anchorMax = srt->pivot = Vec2(0.5f, 1.f);

    ui().reserveTop(100.f, 25000);
    frame();
    ui().updateLayout();
    EXPECT_FLOAT_EQ(rt->worldRect().max.y, 980.f);
    EXPECT_FLOAT_EQ(srt->worldRect().max.y, 1080.f);
    tap(Vec2(960.f, 50.f));  // the band: nothing of the game is there any more
    EXPECT_EQ(clicks, 0);
    tap(Vec2(960.f, 150.f));
    EXPECT_EQ(clicks, 1);

    ui().reserveTop(0.f, 0);
    frame();
    ui().updateLayout();
    EXPECT_FLOAT_EQ(rt->worldRect().max.y, 1080.f);
    tap(Vec2(960.f, 50.f));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ReservedTop, AScaledSurfaceScalesToTheScreenThatIsLeft) {
    GameObject& game = canvas("Game", 0);
    auto& scaler = game.addComponent<CanvasScaler>();
    scaler.scaleMode = CanvasScaler::ScaleWithScreenSize;
    scaler.matchWidthOrHeight = 0.5f;
    GameObject& full = rect(game, "Full", Vec2(0.f), Vec2(0.f));
    full.getComponent<RectTransform>()->stretch();
    ui().reserveTop(108.f, 25000);  // a tenth of the height
    ui().updateLayout();
    EXPECT_NEAR(game.getComponent<Canvas>()->scaleFactor(), std::sqrt(0.9f), 1e-4f);
    const UiRect r = full.getComponent<RectTransform>()->worldRect();
    EXPECT_FLOAT_EQ(r.max.y, 972.f);
    EXPECT_FLOAT_EQ(r.max.x, 1920.f);
    // A band taller than the screen leaves a pixel, not a negative screen.
    ui().reserveTop(5000.f, 25000);
    ui().updateLayout();
    EXPECT_GT(game.getComponent<Canvas>()->scaleFactor(), 0.f);
}

}  // namespace
