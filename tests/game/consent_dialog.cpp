// The consent of the first launch: the dialog over everything with game time stopped, its two
// links, a closing reported once, and the game scene loaded after acceptance or at once.
#include <gtest/gtest.h>

#include "app/wiring.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "game/services/policy_manager.h"
#include "packages/consent/terms_dialog.h"

namespace gametest {
namespace {

class ConsentLaunch : public ::testing::Test {
  protected:
    ConsentLaunch() : eng({CP_TEST_DATA "/consent", ""}) { app::registerEverything(eng); }
    void launch() {
        eng.loadScene(0);
        frame();  // the launch scene loads at the end of the frame
        frame();  // and its behaviours start in the next one
    }
    void frame() { eng.step(1.0 / 60); }
    consent::TermsDialog* dialog() { return eng.findObjectOfType<consent::TermsDialog>(); }
    bool inGameScene() { return eng.find("GameSceneMarker") != nullptr; }

    engine::Engine eng;
};

TEST_F(ConsentLaunch, FirstLaunchShowsTheDialogFrozenAndAcceptanceLoadsTheGame) {
    launch();
    EXPECT_DOUBLE_EQ(eng.timeScale(), 0.0);
    consent::TermsDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->shown());
    EXPECT_GE(d->gameObject().getComponent<engine::Canvas>()->sortOrder, 1000);
    frame();
    EXPECT_FALSE(inGameScene());  // nothing moves on before acceptance

    d->OpenTermsOfService();
    EXPECT_EQ(eng.app().lastOpened(), game::PolicyManager::termsOfServiceAddress);
    d->OpenPrivacyPolicy();
    EXPECT_EQ(eng.app().lastOpened(), game::PolicyManager::privacyPolicyAddress);

    // The accept button is bound by name, so a tap reaches AcceptTerms.
    bool bound = false;
    for (auto* b : d->gameObject().getComponentsInChildren<engine::Button>())
        for (const auto& binding : b->onClick) bound = bound || binding.op == "AcceptTerms";
    EXPECT_TRUE(bound);

    d->AcceptTerms();
    d->AcceptTerms();  // the closing is reported once
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.0);
    EXPECT_EQ(eng.prefs().getInt("policy", 0), 1);
    EXPECT_TRUE(eng.log().contains("Policy Accepted", engine::LogLevel::Warning));
    frame();
    EXPECT_TRUE(inGameScene());
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ConsentLaunch, AcceptedBeforeGoesStraightToTheGame) {
    eng.prefs().setInt("policy", 1);
    launch();
    EXPECT_DOUBLE_EQ(eng.timeScale(), 1.0);
    EXPECT_EQ(dialog(), nullptr);
    frame();
    EXPECT_TRUE(inGameScene());
}

TEST_F(ConsentLaunch, AnyOtherStoredValueAsksAgainAndIsOverwritten) {
    eng.prefs().setInt("policy", 2);
    launch();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_DOUBLE_EQ(eng.timeScale(), 0.0);
    dialog()->AcceptTerms();
    EXPECT_EQ(eng.prefs().getInt("policy", 0), 1);
}

TEST_F(ConsentLaunch, ADialogClosedBeforeItIsShownReportsNothing) {
    consent::TermsDialog& d = consent::createTermsOfServiceDialog(eng);
    EXPECT_FALSE(d.gameObject().activeSelf());
    d.AcceptTerms();
    int closed = 0;
    consent::show(d, [&closed] { ++closed; });
    d.AcceptTerms();
    d.AcceptTerms();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(d.closed());
}

}  // namespace
}  // namespace gametest
