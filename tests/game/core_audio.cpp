// The music and sound switches, their stored form, and the one effects source.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/game/core_fixture.h"

namespace gametest {
namespace {

using game::Manager;

// Fills in a clip record in memory. No file is read here; the path is only a label built from the
// name, such as audio/click.ogg.
game::AudioClipRef clip(const std::string& name, double seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->path = "audio/" + name + ".ogg";
    c->duration = seconds;
    c->channels = 2;
    c->sampleRate = 44100;
    return game::AudioClipRef(c, c->path);
}

class CoreAudio : public CoreFixture {
  protected:
    // Runs after the fixture has loaded its configuration and before the test calls boot, so the
    // music clip is already there when boot looks for it.
    void SetUp() override { cfg.audioOptions.BGMusic = clip("music", 120); }
    // Dereferences the source without a check, so call it only after boot.
    engine::AudioSource& music() { return *Manager::musicSource().get(); }
};

TEST_F(CoreAudio, BootStartsTheLoopingMusicAndTheEffectsSourceIsSilent) {
    boot();
    ASSERT_TRUE(Manager::musicSource() && Manager::soundSource());
    EXPECT_TRUE(music().loop());
    EXPECT_FALSE(music().playOnAwake());
    EXPECT_FALSE(Manager::soundSource()->loop());
    EXPECT_TRUE(Manager::IsPlayingMusic());
    EXPECT_EQ(Manager::musicSource()->gameObject().name(), "Audio");
}

// SetMusic by whether music played before and the new switch.
TEST_F(CoreAudio, SetMusicTable) {
    // The last field matters only when music plays afterwards; the loop does not look at it
    // otherwise.
    struct Case {
        bool playingBefore;
        bool on;
        bool playingAfter;
        bool restarted;
    };
    const Case cases[] = {{false, true, true, true},
                          {false, false, false, false},
                          {true, true, true, false},
                          {true, false, false, false}};
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playingBefore) + " " + std::to_string(c.on));
        // One boot serves all cases, so the state left by the case before is first replaced by the
        // one this case starts from.
        Manager::SetMusic(c.playingBefore);
        ASSERT_EQ(Manager::IsPlayingMusic(), c.playingBefore);
        // Thirty frames of 1/60 s bring a playing track to about 0.5 s. A time of 0 after the next
        // switch therefore means a restart, while {true, true} must keep its position.
        frame(30);  // half a second into the track
        Manager::SetMusic(c.on);
        EXPECT_EQ(Manager::GetMusic(), c.on);
        EXPECT_EQ(Manager::IsPlayingMusic(), c.playingAfter);
        if (c.playingAfter) {
            EXPECT_EQ(music().time() == 0, c.restarted);
        }
        // The fallback 9 is neither stored form, so a missing key cannot pass for on or off.
        EXPECT_EQ(prefs().getInt("MusicEnabled", 9), c.on ? 1 : 0);
        EXPECT_FALSE(prefs().changed());  // saved at once
    }
}

TEST_F(CoreAudio, SoundSwitchKeepsTheClipButPlaysNothingWhileOff) {
    boot();
    const auto click = clip("click", 0.2);
    Manager::SetSound(false);
    EXPECT_EQ(prefs().getInt("SoundsEnabled", 9), 0);
    Manager::PlaySound(click);
    // The source takes the clip even while sound is off; only playing is held back.
    EXPECT_EQ(Manager::soundSource()->clip(), click);
    EXPECT_FALSE(Manager::soundSource()->isPlaying());
    Manager::SetSound(true);  // turning it on does not play the waiting clip
    EXPECT_FALSE(Manager::soundSource()->isPlaying());
    EXPECT_EQ(prefs().getInt("SoundsEnabled", 9), 1);
    Manager::PlaySound(click);
    EXPECT_TRUE(Manager::soundSource()->isPlaying());
}

TEST_F(CoreAudio, VolumesAndStopAndResume) {
    boot();
    Manager::ReduceVolume();
    EXPECT_FLOAT_EQ(music().volume(), 0.2f);
    Manager::StopMusic();
    EXPECT_FALSE(Manager::IsPlayingMusic());
    // The stop above must outlast this call: the menu restores the volume from 0.2 to 1 but does
    // not start the track again.
    Manager::StartMainMenu();  // from elsewhere: only the volume comes back
    EXPECT_FLOAT_EQ(music().volume(), 1.f);
    EXPECT_FALSE(Manager::IsPlayingMusic());
    Manager::PlayMusic();
    EXPECT_TRUE(Manager::IsPlayingMusic());
    // Without a clip nothing plays and nothing breaks.
    Manager::PlayMusic(game::AudioClipRef{});
    EXPECT_FALSE(Manager::IsPlayingMusic());
    // The empty clip passed above has taken the place of the track, so resuming without an
    // argument has nothing to play.
    Manager::PlayMusic();
    Manager::StopMusic();
    EXPECT_FALSE(Manager::IsPlayingMusic());
}

}  // namespace
}  // namespace gametest
