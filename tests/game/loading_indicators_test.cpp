// The loading indicators, counters and the cross-fade of the loading screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "game/presentation/download_progress.h"
#include "game/presentation/image_do_crossfade.h"
#include "game/presentation/loading_panel.h"
#include "game/presentation/loading_spinner.h"
#include "game/presentation/text_increament.h"
#include "menu_fixture.h"

namespace {

using engine::Ref;

// Makes a fresh object that carries just a text label. The engine owns it, so the reference is
// good for as long as the game and the object live.
engine::Text& labelOn(engine::Engine& e, const char* name) {
    return e.createObject(name).addComponent<engine::Text>();
}

// The status line changes when the output equals 40, 60, 80 or 100, not when it passes them: going
// from 39 to 41 keeps the old line, and a later 40 changes it.
TEST(LoadingSpinner, StatusLineChangesOnlyAtExactPercentages) {
    menutest::Game g;
    engine::Text& percent = labelOn(g.e, "Percent");
    engine::Text& status = labelOn(g.e, "Status");
    status.text = "-";
    auto& progress = g.e.createObject("Progress").addComponent<game::DownloadProgress>();
    auto& spinner = g.e.createObject("Spinner").addComponent<game::LoadingSpinner>();
    spinner.displayPercenet = Ref<engine::Text>(&percent);
    spinner.DownloadStatus = Ref<engine::Text>(&status);
    spinner.downnloadProgressScipt = Ref<game::DownloadProgress>(&progress);
    g.frames(1);  // both started; the progress output reads 0

    // The output the spinner sees each frame, and the line after that frame. The first line
    // shows while the output seen the frame before is 18 or less.
    struct Step {
        int output;
        const char* status;
    } steps[] = {
        {10, "Downloading Resources..."}, {39, "Downloading Resources..."},
        {41, "Downloading Resources..."},  // jumped over 40: no change
        {40, "Extracting Resources..."},  {55, "Extracting Resources..."},
        {60, "Setting Game..."},          {61, "Setting Game..."},
        {80, "Getting Garage Ready..."},  {100, "Checking Resources..."},
        {18, "Checking Resources..."},  // falls back: the first line comes a frame later
        {19, "Downloading Resources..."}, {19, "Downloading Resources..."},
        {40, "Extracting Resources..."},
    };
    // The rows share one spinner, so each depends on the one before and their order matters. After
    // 100 the output 18 still shows the old line, because the spinner compares the value cached a
    // frame earlier; the next row then sees the cached 18 and goes back to the first line.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.output);
        progress.downloadProgrssOutput = s.output;  // the input is unchanged, so it stands
        g.frames(1);
        EXPECT_EQ(status.text, s.status);
        EXPECT_EQ(percent.text, std::to_string(s.output) + "%");
        EXPECT_EQ(spinner.cachedpercentComplete, s.output);
    }
}

// The input is copied to the output only when it differs from the cached input. A new 35 is passed
// on and cached; the 3 written to the output afterwards stays, because the input is still 35.
TEST(LoadingSpinner, DownloadProgressPassesChangesOnAndStartsAtZero) {
    menutest::Game g;
    auto& progress = g.e.createObject("Progress").addComponent<game::DownloadProgress>();
    // Written before the first frame, so that the start-up code has something to clear.
    progress.downloadProgrssOutput = 77;
    g.frames(1);
    EXPECT_EQ(progress.downloadProgrssOutput, 0) << "cleared at start";
    progress.downloadProgressInput = 35;
    g.frames(1);
    EXPECT_EQ(progress.downloadProgrssOutput, 35);
    EXPECT_EQ(progress.cachedDownloadProgressInput, 35);
    progress.downloadProgrssOutput = 3;  // an unchanged input does not overwrite
    g.frames(1);
    EXPECT_EQ(progress.downloadProgrssOutput, 3);
}

// Both counters are the same frame counter; TextIncreament also sets the frame rate and sleep.
template <class Counter>
void countsFramesTo100(menutest::Game& g) {
    // Frame n shows n + 1 percent: 2% after one frame, 99% after 98 and 100% after 99. The 100th
    // frame moves the count to 101 and ends the loading.
    engine::Text& label = labelOn(g.e, "Label");
    label.text = "-";
    auto& counter = g.e.createObject("Counter").addComponent<Counter>();
    counter.percentageText = Ref<engine::Text>(&label);
    g.frames(1);
    EXPECT_EQ(label.text, "2%") << "the first frame";
    g.frames(97);
    EXPECT_EQ(label.text, "99%");
    g.frames(1);
    EXPECT_EQ(label.text, "100%") << "the 99th frame";
    EXPECT_TRUE(counter.isLoading);
    g.frames(1);
    EXPECT_FALSE(counter.isLoading) << "stops on the 100th";
    EXPECT_EQ(counter.currentPercentage, 101);
    // A marker text: if a step past 100 still wrote the label, this would be overwritten.
    label.text = "kept";
    // Restarting doesn't reset the count. It goes from 101 to 102 on the first frame, which is
    // past 100 again, so the other two frames add nothing.
    counter.StartLoading();
    g.frames(3);
    EXPECT_EQ(counter.currentPercentage, 102) << "one more step, then it stops again";
    EXPECT_FALSE(counter.isLoading);
    EXPECT_EQ(label.text, "kept");
}

TEST(LoadingCounters, CountOnePercentAFrameAndStopPast100) {
    {
        SCOPED_TRACE("LoadingPanel");
        menutest::Game g;
        countsFramesTo100<game::LoadingPanel>(g);
    }
    {
        SCOPED_TRACE("TextIncreament");
        menutest::Game g;
        countsFramesTo100<game::TextIncreament>(g);
    }
}

// Targets below 60, including -1 for unset, become 30, and 60 or more becomes 60: 59 gives 30 and
// 144 gives 60. The old target has to be set before the component is added, because adding it is
// what applies the rule.
TEST(LoadingCounters, TextIncreamentSetsTheFrameRateTargetAtCreation) {
    for (auto [before, after] : {std::pair{-1, 30}, {30, 30}, {59, 30}, {60, 60}, {144, 60}}) {
        SCOPED_TRACE(before);
        menutest::Game g;
        g.e.app().setTargetFrameRate(before);
        g.e.createObject("Counter").addComponent<game::TextIncreament>();
        EXPECT_EQ(g.e.app().targetFrameRate(), after) << "before its first frame";
        EXPECT_EQ(g.e.app().sleepTimeout(), -1) << "the screen never sleeps";
    }
}

// A booted game with one background object that carries the group, the image and the fade under
// test. The engine inside g owns all three, so the pointers are valid only while this struct
// lives.
struct Crossfade {
    menutest::Game g;
    engine::CanvasGroup* group = nullptr;
    engine::Image* image = nullptr;
    game::ImageDOCrossfade* fade = nullptr;

    explicit Crossfade(int sprites) {
        engine::GameObject& o = g.e.createObject("Background");
        group = &o.addComponent<engine::CanvasGroup>();
        image = &o.addComponent<engine::Image>();
        fade = &o.addComponent<game::ImageDOCrossfade>();
        fade->canvasGroup = Ref<engine::CanvasGroup>(group);
        // Names run bg0, bg1 and so on, so a test can tell from spriteName() which sprite is
        // showing. With no sprites the image is left empty and the name is "".
        for (int i = 0; i < sprites; ++i) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = "bg" + std::to_string(i);
            fade->bgImage.emplace_back(s, s->name);
        }
        if (sprites > 0) image->sprite = fade->bgImage[0];
    }
};

// From the default index 1, three or five sprites move on to bg2. With two there is no index 2 and
// bg0 is expected. With one or none the picture stays as it was, yet the fade still runs.
TEST(ImageDOCrossfade, FadeInSwitchesTheSpriteOnlyWithTwoOrMore) {
    struct Case {
        int sprites;
        const char* shown;  // after one FadeIn from the default index 1
    } cases[] = {{0, ""}, {1, "bg0"}, {2, "bg0"}, {3, "bg2"}, {5, "bg2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprites);
        Crossfade f(c.sprites);
        // Starts transparent, so that reaching 1 proves the fade ran. The 0.6 s wait outlasts the
        // 0.5 s fade.
        f.group->alpha = 0;
        f.fade->FadeIn(0.5f);
        EXPECT_EQ(f.image->spriteName(), c.shown);
        f.g.seconds(0.6);
        EXPECT_FLOAT_EQ(f.group->alpha, 1) << "the group fades in either way";
    }
}

// A finished fade-out switches off interaction and raycasts. If FadeIn left that step pending, the
// group would end up visible but dead to input.
TEST(ImageDOCrossfade, FadeInDuringAFadeOutKillsItsCompletionStep) {
    Crossfade f(3);
    // The component's own routine begins with its first frame, so this frame must pass before
    // there is a routine to stop.
    f.g.frames(1);
    f.fade->stopAllRoutines();  // without its own fade at 2 s
    f.fade->FadeOut(1);
    f.g.seconds(0.5);
    EXPECT_LT(f.group->alpha, 0.9f);
    f.fade->FadeIn(1);
    // Long enough for both the new one-second fade and the half second the old fade-out had left,
    // so a surviving completion step would have fired by now.
    f.g.seconds(2);
    EXPECT_FLOAT_EQ(f.group->alpha, 1);
    EXPECT_TRUE(f.group->interactable);
    EXPECT_TRUE(f.group->blocksRaycasts);

    // Left to end, a fade-out makes the group inert.
    f.fade->FadeOut(0.5f);
    f.g.seconds(0.6);
    EXPECT_FLOAT_EQ(f.group->alpha, 0);
    EXPECT_FALSE(f.group->interactable);
    EXPECT_FALSE(f.group->blocksRaycasts);
}

// The component's own fade begins at 2 s. The checks fall at about 1.97 s (still opaque), 2.07 s
// (fading), 2.17 s (turned back, new sprite) and 3.37 s (opaque again).
TEST(ImageDOCrossfade, TestFadeTurnsBackAfterATenthAndSwitchesTheSprite) {
    Crossfade f(3);
    f.g.frames(1);  // started
    f.g.seconds(1.95);
    EXPECT_FLOAT_EQ(f.group->alpha, 1);
    EXPECT_EQ(f.image->spriteName(), "bg0");
    f.g.seconds(0.1);
    EXPECT_LT(f.group->alpha, 1) << "fading out";
    f.g.seconds(0.1);
    EXPECT_EQ(f.image->spriteName(), "bg2") << "switched as it turns back";
    f.g.seconds(1.2);
    EXPECT_FLOAT_EQ(f.group->alpha, 1);
    EXPECT_TRUE(f.group->interactable) << "the fade-out never completed";
}

}  // namespace
