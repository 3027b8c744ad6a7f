// The desktop settings file beside the store: volumes, window and bindings across restarts,
// bad values falling back to their defaults, and the damaged-file rule.
#include "engine/prefs/desktop_settings.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::readFile;
using coretest::TempDir;
using coretest::writeFile;
using engine::DesktopSettings;
using engine::KeyBindings;

// Each GameRun plays one launch of the game on a temporary directory: it builds an engine whose
// store is prefs.json there, and its destructor calls saveAtQuit. Closing a scope and building a
// second GameRun on the same TempDir therefore acts as a restart, and what the second run reads
// must have passed through the file. The tests of bad input write the settings file first and
// build the run afterwards. The TempDir has to be declared before the GameRun so that the
// directory outlives the save in the destructor.
struct GameRun {
    explicit GameRun(const TempDir& dir) : eng({{}, (dir / "prefs.json").string()}) {}
    // This body runs before the member eng is destroyed, so the service is still there to be asked
    // to save.
    ~GameRun() { settings().saveAtQuit(); }
    DesktopSettings& settings() { return eng.service<DesktopSettings>(); }
    KeyBindings& keys() { return eng.service<KeyBindings>(); }
    engine::Engine eng;
};

TEST(DesktopSettings, VolumesWindowAndBindingsSurviveARestartInAFileOfTheirOwn) {
    TempDir dir;
    {
        GameRun first(dir);
        EXPECT_EQ(first.settings().musicVolume(), 100);
        EXPECT_EQ(first.keys().bound(KeyBindings::DriveThrottle, KeyBindings::Key1), "W");
        first.settings().setMusicVolume(35);
        first.settings().setSoundVolume(140);  // kept in range
        first.settings().setFullscreen(true);
        first.settings().setWindowSize(1600, 900);
        EXPECT_TRUE(first.keys().bind(KeyBindings::DriveThrottle, KeyBindings::Key1, "I"));
        EXPECT_TRUE(first.keys().bind(KeyBindings::DriveHandbrake, KeyBindings::Pad, "X"));
        first.eng.step(1.0 / 60);  // saved after the frame that changed it
        // Read while the first run is still open, so the destructor's saveAtQuit cannot be what
        // wrote the file.
        EXPECT_FALSE(readFile(dir / DesktopSettings::kFileName).empty());
        EXPECT_EQ(first.eng.prefs().keys().size(), 0u) << "the game's store gains no key";
    }
    GameRun second(dir);
    EXPECT_EQ(second.settings().musicVolume(), 35);
    EXPECT_EQ(second.settings().soundVolume(), 100);
    EXPECT_TRUE(second.settings().fullscreen());
    EXPECT_EQ(second.settings().windowWidth(), 1600);
    EXPECT_EQ(second.settings().windowHeight(), 900);
    EXPECT_EQ(second.keys().bound(KeyBindings::DriveThrottle, KeyBindings::Key1), "I");
    // The pad slot alone was rebound, so the prompt joins the keyboard default Space with the
    // stored X.
    EXPECT_EQ(second.keys().prompt(KeyBindings::DriveHandbrake), "Space / X");
    // The mixer hears the stored volumes from the start.
    EXPECT_FLOAT_EQ(second.eng.service<engine::AudioSystem>().musicMix(), 0.35f);

    second.keys().resetToDefaults();
    // The reset reaches keys and pad buttons that came from the file, not just those changed in
    // this run.
    EXPECT_EQ(second.keys().bound(KeyBindings::DriveThrottle, KeyBindings::Key1), "W");
    EXPECT_EQ(second.keys().prompt(KeyBindings::DriveHandbrake), "Space / B");
}

TEST(DesktopSettings, BadStoredValuesReadAsTheirDefaults) {
    TempDir dir;
    writeFile(dir / DesktopSettings::kFileName, R"({
        "musicVolume": -4, "soundVolume": 101, "fullscreen": 7, "windowWidth": 5, "windowHeight": 99999,
        "bind.drive.throttle.key1": "NoSuchKey", "bind.drive.brake.key1": "Escape",
        "bind.drive.handbrake.pad": "Z", "bind.drive.left.key1": 12, "bind.fly.climb.key2": "-"})");
    GameRun run(dir);
    const auto& s = run.settings();
    // A stored -4 gives the default 100, where clamping would have given 0: loading replaces a
    // volume that is out of range, while the setter pulls it to the nearest bound.
    EXPECT_EQ(s.musicVolume(), 100);
    EXPECT_EQ(s.soundVolume(), 100);
    EXPECT_FALSE(s.fullscreen());
    EXPECT_EQ(s.windowWidth(), 0) << "no kept size: the window opens at its default";
    EXPECT_EQ(s.windowHeight(), 0);
    struct Case {
        KeyBindings::Action action;
        KeyBindings::Slot slot;
        const char* expected;
    };
    // Four of the stored values are refused and leave the slot at its default. The "-" is a valid
    // value for an empty slot and must come back as it is, or a key the player cleared would
    // return at the next start.
    for (const Case& c : {Case{KeyBindings::DriveThrottle, KeyBindings::Key1, "W"},  // no such key
                          Case{KeyBindings::DriveBrake, KeyBindings::Key1, "S"},     // Escape pauses
                          Case{KeyBindings::DriveHandbrake, KeyBindings::Pad, "B"},  // no such button
                          Case{KeyBindings::DriveLeft, KeyBindings::Key1, "A"},      // not a text
                          Case{KeyBindings::FlyClimb, KeyBindings::Key2, "-"}})      // cleared on purpose
        EXPECT_EQ(run.keys().bound(c.action, c.slot), c.expected)
            << KeyBindings::settingKey(c.action, c.slot);
}

TEST(DesktopSettings, ADamagedFileKeepsItsGoodEntriesAndTheOriginal) {
    TempDir dir;
    const std::string damaged =
        R"({"musicVolume": 20, "soundVolume": [1, 2], "bind.drive.throttle.key1": "I"})";
    writeFile(dir / DesktopSettings::kFileName, damaged);
    GameRun run(dir);
    EXPECT_EQ(run.settings().musicVolume(), 20);
    EXPECT_EQ(run.settings().soundVolume(), 100);
    EXPECT_EQ(run.keys().bound(KeyBindings::DriveThrottle, KeyBindings::Key1), "I");
    // The copy must equal the written text byte for byte, the unusable soundVolume list included,
    // so the player's file can still be recovered.
    EXPECT_EQ(readFile(dir / (std::string(DesktopSettings::kFileName) + ".damaged-1")), damaged);
}

TEST(KeyBindings, ARebindDrivesTheActionAndLeavesNoKeyDoingTwoThings) {
    TempDir dir;
    GameRun run(dir);
    auto& keys = run.keys();
    auto& input = run.eng.service<engine::Input>();
    ASSERT_TRUE(keys.bind(KeyBindings::DriveThrottle, KeyBindings::Key1, "S"));
    // Both actions belong to driving, so giving S to the throttle empties the brake's slot.
    // FlyBack also has S, but in another group, and keeps it.
    EXPECT_EQ(keys.bound(KeyBindings::DriveBrake, KeyBindings::Key1), "-") << "S left the brake";
    EXPECT_EQ(keys.bound(KeyBindings::FlyBack, KeyBindings::Key1), "S") << "flying keeps its own keys";
    EXPECT_FALSE(keys.bind(KeyBindings::DriveBrake, KeyBindings::Key1, "F11"));
    EXPECT_FALSE(keys.bind(KeyBindings::DriveBrake, KeyBindings::Pad, "Start"));
    input.queueKey("S", true);
    run.eng.step(1.0 / 60);
    EXPECT_TRUE(keys.held(KeyBindings::DriveThrottle));
    EXPECT_FALSE(keys.held(KeyBindings::DriveBrake));
    input.queueGamepadConnected(true);
    input.queueGamepadButton(engine::PadB, true);
    run.eng.step(1.0 / 60);
    // Only the keyboard slot of the throttle was rebound, so the handbrake still answers to its
    // default pad button B.
    EXPECT_TRUE(keys.held(KeyBindings::DriveHandbrake));
}

// A kept window size has the bounds of --size: a 16384 x 16384 window would take gigabytes.
TEST(DesktopSettings, AKeptWindowSizeIsBoundedLikeTheSizeOption) {
    struct Case {
        int w, h;
        bool kept;
    };
    // The bounds are inclusive: 320 and 8192 are kept, 319 and 8193 are not. One bad side drops
    // both, so 8193 x 600 reads as 0 x 0.
    for (const Case& c : {Case{8192, 8192, true}, Case{320, 320, true}, Case{8193, 600, false},
                          Case{16384, 16384, false}, Case{800, 319, false}}) {
        TempDir dir;
        writeFile(dir / DesktopSettings::kFileName, "{\"windowWidth\": " + std::to_string(c.w) +
                                                        ", \"windowHeight\": " + std::to_string(c.h) + "}");
        GameRun run(dir);
        EXPECT_EQ(run.settings().windowWidth(), c.kept ? c.w : 0) << c.w << "x" << c.h;
        EXPECT_EQ(run.settings().windowHeight(), c.kept ? c.h : 0) << c.w << "x" << c.h;
        // A refused size leaves the width at 0 instead of being clamped, so the setter cannot
        // store what loading would reject.
        run.settings().setWindowSize(c.w, c.h);  // as the window reports a resize
        EXPECT_EQ(run.settings().windowWidth(), c.kept ? c.w : 0) << "not kept either";
    }
}

}  // namespace
