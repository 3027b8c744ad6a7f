// A volume set on the settings' slider and a key rebound on its controls panel are in the
// desktop settings file after the run, and the next run shows and uses them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/core_support.h"

namespace {

TEST(DesktopSettingsAcrossRuns, AVolumeAndARebindSurviveARestart) {
    coretest::TempDir dir;
    const std::string prefs = (dir / "prefs.json").string();
    // The music track spans x 710..1110 at y 340 of the 1920 x 1080 screen: 830 is 30 %.
    coretest::writeFile(dir / "first.txt",
                        "wait 2.5\n"
                        "press GoToSettings\n"
                        "wait 0.3\n"
                        "expect field VolumeSlider.valueLabel \"100%\"\n"
                        "pointer 830 340 down\n"
                        "frames 1\n"
                        "pointer 830 340 up\n"
                        "frames 1\n"
                        "expect field VolumeSlider.valueLabel \"30%\"\n"
                        "press ControlsPanel.Open\n"
                        "press ControlsPanel.Rebind 0\n"
                        "key I down\n"
                        "frames 1\n"
                        "key I up\n"
                        "frames 1\n"
                        // Escape while waiting leaves the slot as it was, and keeps the panel open.
                        "press ControlsPanel.Rebind 3\n"
                        "key Escape down\n"
                        "frames 1\n"
                        "key Escape up\n"
                        "frames 1\n"
                        "expect object ControlsPanel 1\n");
    coretest::writeFile(dir / "second.txt",
                        "wait 2.5\n"
                        "press GoToSettings\n"
                        "wait 0.3\n"
                        "expect field VolumeSlider.valueLabel \"30%\"\n");
    const std::string common = " --headless --data " CP_CONTENT_DIR
                               " --pref policy=1 --pref Tutorial=1 --pref Tutorials=1 --prefs " +
                               prefs + " --script ";
    auto first = coretest::runGame(common + (dir / "first.txt").string());
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const auto saved = nlohmann::json::parse(coretest::readFile(dir / "desktop.json"));
    EXPECT_EQ(saved.value("musicVolume", -1), 30);
    EXPECT_EQ(saved.value("bind.drive.throttle.key1", ""), "I");
    EXPECT_FALSE(saved.contains("bind.drive.right.key1")) << "the cancelled rebind wrote nothing";
    auto second = coretest::runGame(common + (dir / "second.txt").string());
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("0 failed"), std::string::npos) << second.out;
}

}  // namespace
