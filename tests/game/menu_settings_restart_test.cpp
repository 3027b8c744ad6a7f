// Music switched off on the settings screen stays off in the next run of the program.
#include <gtest/gtest.h>

#include "tests/engine/core_support.h"

namespace {

// Two separate processes run one after the other, so nothing held in memory can carry the choice
// over. The first checks that music starts enabled before it switches it off.
TEST(SettingsAcrossRuns, MusicOffSurvivesARestart) {
    coretest::TempDir dir;
    // Both runs are given this one file, which is the only link between them.
    const std::string prefs = (dir / "prefs.json").string();
    coretest::writeFile(dir / "first.txt",
                        "frames 3\n"
                        "expect pref MusicEnabled 1\n"
                        "wait 2.5\n"
                        "press GoToSettings\n"
                        "wait 0.2\n"
                        "expect screen Settings\n"
                        "press Settings.OnMusicChangeToggle\n"
                        "expect pref MusicEnabled 0\n"
                        "expect field Settings.MusicOff active\n"
                        "press Settings.GoToMainMenu\n"
                        "wait 0.2\n"
                        "expect screen MainMenuHandler\n");
    // The key is checked before and after the settings screen opens, because building the screen
    // must not write the default back.
    coretest::writeFile(dir / "second.txt",
                        "frames 3\n"
                        "expect pref MusicEnabled 0\n"
                        "wait 2.5\n"
                        "press GoToSettings\n"
                        "wait 0.2\n"
                        "expect field Settings.MusicOff active\n"
                        "expect field Settings.MusicOn inactive\n"
                        "expect pref MusicEnabled 0\n");
    // MusicEnabled is not among the values forced here, so the 0 in the second run has to come
    // from the prefs file.
    const std::string common = " --headless --data " CP_CONTENT_DIR
                               " --pref policy=1 --pref Tutorial=1 --pref Tutorials=1 --prefs " +
                               prefs + " --script ";
    auto first = coretest::runGame(common + (dir / "first.txt").string());
    // The second run depends on what this one stored, so a failure here ends the test at once.
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    auto second = coretest::runGame(common + (dir / "second.txt").string());
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("0 failed"), std::string::npos) << second.out;
}

}  // namespace
