/*
 * Checks three parts of the SDL layer without real devices. The name tables are compared with the
 * engine's own lists in both directions. Hand-made SDL events go through SdlInput::handle, and the
 * engine's input state is read after eng.step(). The mixer backend plays real content clips on
 * SDL's dummy audio driver, and SDL_mixer itself is asked what is playing and how loud.
 */
#ifdef CP_HAVE_SDL
// SDL events into the engine's input queue, and the mixer backend without a sound card.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "platform/sdl/mixer_audio_backend.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_input_map.h"

namespace {

// Every key, button and axis the engine names comes from one SDL key, button or axis, and
// what SDL sends comes back under that name, so a binding stored once works on any keyboard.
TEST(SdlInputMapTest, EveryEngineNameHasAnSdlInputThatMapsBackToIt) {
    for (const std::string& name : engine::Input::keyNames()) {
        int keys = 0;
        // Several SDL keys may share one engine name, as Return and the keypad's Enter do, so at
        // least one entry is required, and the code of each entry must map back to the name.
        for (const auto& k : platform::sdlKeyNames()) {
            if (k.name != name) continue;
            ++keys;
            EXPECT_EQ(platform::keyName(k.code), name) << "the key of " << name << " is listed twice";
        }
        EXPECT_GE(keys, 1) << "no SDL key for " << name;
    }
    // The other direction: a scancode gives either an empty name or one the engine knows, so a
    // misspelt table entry fails here.
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const std::string_view name = platform::keyName(static_cast<SDL_Scancode>(code));
        if (!name.empty()) {
            EXPECT_TRUE(engine::Input::isKeyName(name)) << name;
        }
    }
    // SDL_NUM_SCANCODES is one past the last valid code, so keyName must also answer for a code
    // outside SDL's range.
    const std::pair<SDL_Scancode, std::string_view> kCases[] = {
        {SDL_SCANCODE_W, "W"},
        {SDL_SCANCODE_0, "0"},
        {SDL_SCANCODE_9, "9"},
        {SDL_SCANCODE_F11, "F11"},
        {SDL_SCANCODE_LEFT, "Left"},
        {SDL_SCANCODE_KP_ENTER, "Return"},
        {SDL_SCANCODE_APPLICATION, "Menu"},
        {SDL_SCANCODE_F13, ""},
        {SDL_SCANCODE_UNKNOWN, ""},
        {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), ""},
    };
    for (const auto& [code, name] : kCases)
        EXPECT_EQ(platform::keyName(code), name) << SDL_GetScancodeName(code);

    // The controller: one SDL button per engine button and back; buttons the engine lacks drop.
    for (int b = 0; b < engine::PadButtonCount; ++b) {
        int found = 0;
        for (int sdl = 0; sdl < SDL_CONTROLLER_BUTTON_MAX; ++sdl)
            if (platform::padButton(static_cast<SDL_GameControllerButton>(sdl)) == b) ++found;
        EXPECT_EQ(found, 1) << engine::padButtonName(b);
    }
    for (int a = 0; a < engine::PadAxisCount; ++a) {
        int found = 0;
        for (int sdl = 0; sdl < SDL_CONTROLLER_AXIS_MAX; ++sdl)
            if (platform::padAxis(static_cast<SDL_GameControllerAxis>(sdl)) == a) ++found;
        EXPECT_EQ(found, 1) << "axis " << a;
    }
    EXPECT_EQ(platform::padButton(SDL_CONTROLLER_BUTTON_A), engine::PadA);
    EXPECT_EQ(platform::padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), engine::PadLB);
    EXPECT_EQ(platform::padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), engine::PadRight);
    // A real SDL button that the engine has no counterpart for gives the same -1 as the invalid
    // one.
    EXPECT_EQ(platform::padButton(SDL_CONTROLLER_BUTTON_PADDLE1), -1);
    EXPECT_EQ(platform::padButton(SDL_CONTROLLER_BUTTON_INVALID), -1);
    EXPECT_EQ(platform::padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), engine::PadRT);
    EXPECT_EQ(platform::padAxis(SDL_CONTROLLER_AXIS_INVALID), -1);
    EXPECT_EQ(platform::padAxisValue(SDL_JOYSTICK_AXIS_MAX), 1.f);
    // SDL's range is lopsided, from -32768 to 32767: dividing the lowest by 32767 gives slightly
    // less than -1.
    EXPECT_EQ(platform::padAxisValue(SDL_JOYSTICK_AXIS_MIN), -1.f) << "the lowest reading is clamped";
    EXPECT_EQ(platform::padAxisValue(0), 0.f);
}

// Events of several kinds are handed over within one frame, and a single step then makes them
// visible together. Those to be ignored are mixed in with values that would show up in the checks
// if they got through.
TEST(SdlInputTest, KeysPointerFingersAndControllerReachTheInputQueue) {
    engine::Engine eng;
    auto& input = eng.service<engine::Input>();
    platform::SdlInput sdl(input);
    // The picture is 1280x720 with two drawable pixels per window point. Mouse positions come in
    // points and are scaled, (100, 50) to (200, 100); finger positions are fractions of the
    // picture, so (0.5, 0.25) becomes (640, 180) with no further scaling.
    auto send = [&](SDL_Event e) { sdl.handle(e, 1280, 720, 2.f, 2.f); };

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    send(key);
    // A has had no real press before, so if the repeat were taken for one, key("A") would be true
    // after the step.
    key.key.repeat = 1;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    send(key);  // auto-repeat is not a new press
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 50;
    send(click);
    SDL_Event touchMouse = click;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    // A different x from the real click, so the pointer would end up elsewhere if this event were
    // accepted.
    touchMouse.button.x = 1;
    send(touchMouse);  // the emulated mouse of a touch is ignored
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any large number; the engine is expected to number fingers from 0.
    finger.tfinger.fingerId = 987654321;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    send(finger);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = -1;  // no controller is open: nothing
    axis.caxis.value = SDL_JOYSTICK_AXIS_MAX;
    send(axis);
    eng.step(1.0 / 60);

    EXPECT_TRUE(input.keyPressed("Space"));
    EXPECT_FALSE(input.key("A"));
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_EQ(input.pointerPosition(), (engine::Vec2{200.f, 100.f}))
        << "window points scale to drawable pixels";
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].id, 0) << "fingers get small ids";
    EXPECT_EQ(input.touches()[0].position, (engine::Vec2{640.f, 180.f}));
    EXPECT_EQ(input.gamepad().axes[0], 0.f);
}

// A controller SDL reports (its virtual one, so no device is needed) reaches the engine under
// the engine's numbering, and a button the engine has no name for is dropped.
TEST(SdlInputTest, AControllersButtonsAndAxesArriveUnderTheEnginesNumbering) {
    engine::Engine eng;
    auto& input = eng.service<engine::Input>();
    platform::SdlInput sdl(input);
    sdl.init();
    // Attached after init(), as SDL needs its joystick support running first, and given SDL's full
    // count of axes and buttons so that the ones the engine lacks can be sent too.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    SDL_Event e{};
    while (SDL_PollEvent(&e)) sdl.handle(e, 1280, 720, 1.f, 1.f);  // the controller is plugged in
    eng.step(1.0 / 60);
    ASSERT_TRUE(input.gamepad().connected);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    // Button and axis events name a controller by its instance id, which is not the device index
    // returned by the attach call.
    button.cbutton.which = SDL_JoystickGetDeviceInstanceID(device);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = button.cbutton.which;
    for (const SDL_GameControllerButton b :
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_PADDLE1,
          SDL_CONTROLLER_BUTTON_MISC1}) {
        button.cbutton.button = static_cast<Uint8>(b);
        sdl.handle(button, 1280, 720, 1.f, 1.f);
    }
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = SDL_JOYSTICK_AXIS_MAX;
    sdl.handle(axis, 1280, 720, 1.f, 1.f);
    // The lowest reading must arrive as -1, so the vertical axis keeps SDL's sign and is not
    // flipped.
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = SDL_JOYSTICK_AXIS_MIN;
    sdl.handle(axis, 1280, 720, 1.f, 1.f);
    eng.step(1.0 / 60);

    // The whole array is compared, so a dropped button that landed in some other slot would fail
    // as well.
    std::array<bool, engine::GamepadState::kButtons> want{};
    want[engine::PadRight] = want[engine::PadLB] = true;
    EXPECT_EQ(input.gamepad().buttons, want) << "only the engine's buttons, in its own numbering";
    EXPECT_EQ(input.gamepad().axes[engine::PadRT], 1.f);
    EXPECT_EQ(input.gamepad().axes[engine::PadLY], -1.f);
    SDL_JoystickDetachVirtual(device);
}

TEST(MixerBackendTest, PlaysOnChannelsAndTheMusicStreamWithoutASoundCard) {
    // Set before the mixer opens, because SDL looks up the driver name when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // never the machine's own device in a test
    std::string error;
    const auto dir = std::filesystem::path(CP_CONTENT_DIR) / "audio";
    auto music = engine::loadAudioClip(dir / "music.ogg", "audio/music.ogg", error);
    auto click = engine::loadAudioClip(dir / "click.ogg", "audio/click.ogg", error);
    ASSERT_TRUE(music && click) << error;
    {
        platform::MixerAudioBackend mixer;
        const std::string how = mixer.open();
        if (!mixer.audible()) GTEST_SKIP() << how;
        mixer.play(1, *music, true, 0.5f, true);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        // SDL_mixer's full volume is 128, so 0.5 gives 64; passing -1 reads the volume without
        // changing it.
        EXPECT_EQ(Mix_VolumeMusic(-1), 64);
        // More effect sources than the mixer starts with: it grows, one channel each.
        for (engine::AudioSourceId id = 2; id < 14; ++id) mixer.play(id, *click, true, 1.f, false);
        EXPECT_EQ(Mix_Playing(-1), 12);
        mixer.setVolume(1, 0.1f);
        // 0.1 * 128 is 12.8, so the backend has to round to 13 where plain truncation would give
        // 12.
        EXPECT_EQ(Mix_VolumeMusic(-1), 13);
        mixer.stop(1);
        mixer.stop(5);
        mixer.stop(99);  // never played: nothing
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        // Of the three stops one ends the music, one frees a channel and one names an unknown
        // source, which takes the 12 channels to 11.
        EXPECT_EQ(Mix_Playing(-1), 11);
        // A missing file stays silent.
        engine::AudioClip gone = *click;
        gone.file = "/nonexistent/clip.ogg";
        mixer.play(20, gone, false, 1.f, false);
        mixer.play(21, gone, false, 1.f, true);
        EXPECT_EQ(Mix_Playing(-1), 11);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
#endif
