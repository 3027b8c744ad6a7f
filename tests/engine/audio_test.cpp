/*
 * Checks sound playback and the reading of clip files without making a sound. The playback tests
 * step an Engine whose audio backend only records calls and channel state, then compare what a
 * source reports with what the backend was told under the same source id. The file tests build WAV
 * and Ogg bytes in memory, so the expected duration can be worked out from rate and frame count,
 * and damage them in chosen places. The last test goes through real files and the content loader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/builtin_types.h"
#include "engine/content/content.h"
#include "engine/core/engine.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A clip without samples or a file behind it: playback here needs no more than a name, a path and
// a duration in seconds.
Asset<AudioClip> clipOf(const std::string& name, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->path = "sounds/" + name + ".wav";
    c->duration = seconds;
    return Asset<AudioClip>(c, c->path);
}

struct AudioFixture : ::testing::Test {
    // Must stay the first member, since the two references below are initialised from it in
    // declaration order.
    Engine engine;
    AudioSystem& audio = engine.service<AudioSystem>();
    // The cast is unchecked, so it relies on the engine starting with the null backend.
    NullAudioBackend& backend = static_cast<NullAudioBackend&>(audio.backend());

    void SetUp() override { registerBuiltinTypes(engine); }
    // A source that does not play by itself.
    AudioSource& source(Asset<AudioClip> clip, bool loop = false) {
        auto& s = engine.createObject("Audio").addComponent<AudioSource>();
        s.setPlayOnAwake(false);
        s.setClip(std::move(clip));
        s.setLoop(loop);
        return s;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(kFrame);
    }
};

}  // namespace

// A one-second clip ends after one second of real time, whatever the time scale.
class AudioEndsInRealTime : public AudioFixture, public ::testing::WithParamInterface<double> {};

// Both sides are checked: the source must notice the end by itself and the backend channel must be
// stopped too. Frame 59 is at about 0.98 s, frame 60 at 1 s.
TEST_P(AudioEndsInRealTime, NonLoopingClipStopsAfterItsDuration) {
    engine.setTimeScale(GetParam());
    auto& s = source(clipOf("beep", 1.0));
    s.play();
    ASSERT_TRUE(s.isPlaying());
    run(59);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(backend.channel(s.id())->playing);
    run(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(backend.channel(s.id())->playing);
}

// Paused, normal and fast game time must all give the same 60 frames.
INSTANTIATE_TEST_SUITE_P(TimeScales, AudioEndsInRealTime, ::testing::Values(1.0, 0.0, 2.5));

TEST_F(AudioFixture, LoopingPlaysOnUntilStoppedAndPlayRestartsFromTheBeginning) {
    auto& s = source(clipOf("music", 1.0), true);
    s.play();
    // 150 frames are 2.5 s, so a one-second loop is halfway through its third pass and time()
    // gives 0.5.
    run(150);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    // Calling play() on a source that is already playing starts it over and sends the backend a
    // new play call.
    s.play();
    EXPECT_EQ(s.time(), 0);
    EXPECT_EQ(backend.calls().back(), "play " + std::to_string(s.id()) + " music");
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(backend.channel(s.id())->playing);
    s.stop();  // stopping a silent source says nothing more
    EXPECT_EQ(backend.calls().back(), "stop " + std::to_string(s.id()));
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioFixture, PitchReachesWhatPlaysAndIsKeptForTheNextPlay) {
    auto& s = source(clipOf("engine", 1.0), true);
    s.setPitch(1.5f);  // silent: nothing to tell the backend yet
    s.play();
    // The pitch is sent after the play call, which is why it is the last entry.
    EXPECT_EQ(backend.calls().back(), "pitch " + std::to_string(s.id()) + " 1.5");
    s.setPitch(9.f);
    EXPECT_FLOAT_EQ(backend.channel(s.id())->pitch, 4.f) << "clamped";
    s.stop();
    // Comparing the number of calls shows that a pitch set on a stopped source is stored without
    // reaching the backend.
    const auto calls = backend.calls().size();
    s.setPitch(2.f);
    EXPECT_EQ(backend.calls().size(), calls);
    EXPECT_FLOAT_EQ(s.pitch(), 2.f);
}

TEST_F(AudioFixture, PlayOnAwakePlaysTheFirstTimeItIsEnabledOnly) {
    auto& o = engine.createObject("Speaker");
    // Inactive while it is set up, so that the clip is in place when the source is first enabled.
    // Play-on-awake is left at its default here, which is on.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.setClip(clipOf("hum", 10));
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);  // disabling silences it
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    // The first enabling used up play-on-awake; a later one needs an explicit play().
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, LastSoundNamesOnlyClipsThatActuallySounded) {
    EXPECT_EQ(audio.lastSound(), "");
    auto& s = source(clipOf("click", 0.2));
    // Choosing a clip is not playing it, so the last sound stays empty until play().
    s.setClip(clipOf("badge", 0.5));  // set while muted: not played
    EXPECT_EQ(audio.lastSound(), "");
    s.play();
    EXPECT_EQ(audio.lastSound(), "badge");
    s.setClip(clipOf("turn", 0.5));
    EXPECT_FALSE(s.isPlaying()) << "a new clip stops the old one";
    // Replacing the clip does not rewrite what was last heard.
    EXPECT_EQ(audio.lastSound(), "badge");

    auto& silent = source({});
    silent.play();  // no clip: nothing sounds
    EXPECT_FALSE(silent.isPlaying());
    auto& disabled = source(clipOf("park", 0.5));
    disabled.setEnabled(false);
    // A play() on a disabled source is ignored, and "park" does not become the last sound.
    disabled.play();
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_EQ(audio.lastSound(), "badge");
}

TEST_F(AudioFixture, MusicStateFollowsTheSourceFlaggedAsMusic) {
    EXPECT_FALSE(audio.music().present);
    EXPECT_FALSE(audio.music().playing);
    auto& effects = source(clipOf("click", 0.2));
    // A playing source without the music flag must not be taken for the music.
    effects.play();
    auto& music = source(clipOf("theme", 60), true);
    music.setMusic(true);
    music.play();
    // Set while playing, so the new volume has to reach the channel as well as the reported music
    // state.
    music.setVolume(0.2f);
    auto m = audio.music();
    EXPECT_TRUE(m.present);
    EXPECT_TRUE(m.playing);
    EXPECT_FLOAT_EQ(m.volume, 0.2f);
    EXPECT_EQ(m.clip, "theme");
    EXPECT_TRUE(backend.channel(music.id())->music);
    EXPECT_FALSE(backend.channel(effects.id())->music);
    EXPECT_FLOAT_EQ(backend.channel(music.id())->volume, 0.2f);
    // Volume is limited to 1 at the top.
    music.setVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.music().volume, 1.f);
    engine.setTimeScale(0);
    // Two seconds with game time stopped: music goes on through a pause.
    run(120);
    EXPECT_TRUE(audio.music().playing);
    music.stop();
    EXPECT_FALSE(audio.music().playing);
}

TEST_F(AudioFixture, CopiesDoNotInheritPlaybackAndDestroyedSourcesFallSilent) {
    auto& s = source(clipOf("siren", 5), true);
    s.play();
    auto& copy = engine.instantiate(s.gameObject());
    auto* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    // Settings such as loop and clip are copied, but the copy starts silent although its source
    // was playing.
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(c->loop());
    EXPECT_EQ(c->clip()->name, "siren");

    // Taken before the destroy, because the source is gone once the next frame has swept it; the
    // backend's channel can still be looked up by the id.
    const AudioSourceId id = s.id();
    engine.destroy(s.gameObject());
    run(1);
    EXPECT_FALSE(backend.channel(id)->playing);
    EXPECT_EQ(audio.playingCount(), 0);
}

// ---------------------------------------------------------------- clip files

namespace {

// Low byte first, as WAV and Ogg store numbers: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters without a terminator, so the text must have at least four.
void tag(std::vector<std::uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// A PCM WAV of `frames` silent frames.
std::vector<std::uint8_t> wav(int rate, int channels, int bits, std::uint32_t frames,
                              std::uint16_t format = 1) {
    // Bytes in one frame across all channels: 2 channels of 16 bits give 4. One channel of 4 bits
    // rounds down to 0, which leaves the data chunk empty.
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
    std::vector<std::uint8_t> b;
    tag(b, "RIFF");
    put32(b, 36 + frames * blockAlign);
    tag(b, "WAVE");
    tag(b, "LIST");  // an extra chunk that readers must skip
    // The size says 3 but 4 bytes follow, since chunks are padded to an even length. A reader that
    // skips only 3 would miss the "fmt " tag.
    put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, format);
    put16(b, static_cast<std::uint16_t>(channels));
    put32(b, static_cast<std::uint32_t>(rate));
    put32(b, static_cast<std::uint32_t>(rate) * blockAlign);
    put16(b, static_cast<std::uint16_t>(blockAlign));
    put16(b, static_cast<std::uint16_t>(bits));
    tag(b, "data");
    put32(b, frames * blockAlign);
    b.resize(b.size() + frames * blockAlign, 0);
    return b;
}

}  // namespace

TEST(AudioClipFile, WavHeaderGivesChannelsRateAndDuration) {
    AudioClip c;
    std::string error;
    // 11025 frames at 22050 a second last 0.5 s.
    ASSERT_TRUE(readWavHeader(wav(22050, 2, 16, 11025), c, error)) << error;
    EXPECT_EQ(c.channels, 2);
    EXPECT_EQ(c.sampleRate, 22050);
    EXPECT_EQ(c.bitsPerSample, 16);
    EXPECT_DOUBLE_EQ(c.duration, 0.5);
}

TEST(AudioClipFile, MalformedWavFilesGiveAClearError) {
    auto truncatedData = wav(8000, 1, 16, 8000);
    // Of 16000 data bytes 8000 remain, which is 4000 frames.
    truncatedData.resize(truncatedData.size() - 8000);  // the header claims more than is there
    auto noData = wav(8000, 1, 16, 0);
    // With no frames the file ends in the 8-byte header of the data chunk, so this removes that
    // chunk entirely.
    noData.resize(noData.size() - 8);
    auto shortFormat = wav(8000, 1, 16, 10);
    // The file header, the LIST chunk and the format chunk's header are kept, then only 10 of the
    // 16 format bytes.
    shortFormat.resize(12 + 12 + 8 + 10);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // The plain text is 12 bytes long, as long as a WAV file header, so it has to be refused for
    // its content and not its length.
    const std::vector<Case> cases = {
        {"empty", {}, "not a WAV file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
        {"compressed", wav(8000, 1, 4, 10, 2), "compressed"},
        {"no channels", wav(8000, 0, 16, 10), "no channels"},
        {"no data chunk", noData, "no data chunk"},
        {"format cut short", shortFormat, "truncated"},
    };
    for (const auto& c : cases) {
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(readWavHeader(c.bytes, clip, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    // A data chunk longer than the file counts what is there.
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(readWavHeader(truncatedData, clip, error)) << error;
    // The 4000 frames left, at 8000 a second; the size in the header would have given 1 s.
    EXPECT_DOUBLE_EQ(clip.duration, 0.5);
}

TEST(AudioClipFile, OggHeaderGivesChannelsRateAndDurationFromTheLastPage) {
    std::vector<std::uint8_t> b;
    // Appends one page holding one packet. The packet's length is a single byte of the segment
    // table, so it must stay below 255.
    auto page = [&](std::uint64_t granule, std::vector<std::uint8_t> packet) {
        tag(b, "OggS");
        b.push_back(0);  // version
        b.push_back(0);  // flags
        put32(b, static_cast<std::uint32_t>(granule));
        put32(b, static_cast<std::uint32_t>(granule >> 32));
        put32(b, 1);  // serial
        put32(b, 0);  // sequence
        put32(b, 0);  // checksum (not checked)
        b.push_back(1);
        b.push_back(static_cast<std::uint8_t>(packet.size()));
        b.insert(b.end(), packet.begin(), packet.end());
    };
    // Packet type 1, the codec name, a four-byte version and one channel; the rate follows, and
    // the rest is padded to the 30 bytes of an identification packet.
    std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
    put32(id, 44100);
    id.resize(30, 0);
    page(0, id);
    // The last page's granule is the total number of samples: 66150 / 44100 = 1.5 s.
    page(66150, {5, 5, 5});
    AudioClip c;
    std::string error;
    ASSERT_TRUE(readOggHeader(b, c, error)) << error;
    EXPECT_EQ(c.channels, 1);
    EXPECT_EQ(c.sampleRate, 44100);
    EXPECT_DOUBLE_EQ(c.duration, 1.5);
    // The page header takes 27 bytes and its segment table 1, so byte 28 is the type of the first
    // packet.
    b[28] = 3;  // not an identification packet
    EXPECT_FALSE(readOggHeader(b, c, error));
    EXPECT_NE(error.find("Vorbis"), std::string::npos);
}

TEST(AudioClipFile, ClipsLoadThroughContentByPathAndBadOnesNameTheFile) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("cp_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    auto write = [&](const char* rel, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("sounds/Click.wav", wav(8000, 1, 8, 2000));
    write("sounds/broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    {
        // The inner block ends the engine and its clips before the folder is deleted.
        Engine e(Engine::Config{dir.string(), ""});
        registerBuiltinTypes(e);
        std::string error;
        auto clip = e.content().loadAs<AudioClip>("sounds/Click.wav", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name, "Click");
        EXPECT_EQ(clip->path, "sounds/Click.wav");
        // Compares the files themselves, so a different spelling of the same path still passes.
        EXPECT_TRUE(std::filesystem::equivalent(clip->file, dir / "sounds/Click.wav"));
        EXPECT_DOUBLE_EQ(clip->duration, 0.25);
        EXPECT_FALSE(e.content().loadAs<AudioClip>("sounds/broken.wav", error));
        EXPECT_NE(error.find("sounds/broken.wav: not a WAV file"), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}
