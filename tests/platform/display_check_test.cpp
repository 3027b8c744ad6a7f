#ifdef CP_HAVE_SDL
// Which of SDL's video drivers give a window a player sees: the offscreen and dummy ones only
// when asked for by name alone (headless pictures, tests), never as SDL's silent fallback.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_window.h"

namespace {

TEST(DisplayCheck, OnlyARealDriverOrOneAskedForByNameOpensThePlayersWindow) {
    struct Case {
        const char* driver;     // what SDL chose
        const char* requested;  // SDL_VIDEODRIVER
        bool seen;
    };
    const Case cases[] = {
        {"x11", nullptr, true},
        {"wayland", nullptr, true},
        {"offscreen", nullptr, false},
        {"dummy", nullptr, false},
        {"offscreen", "x11,offscreen", false},  // allowed as a fallback is not asked for
        {"offscreen", "offscreen", true},
        {"dummy", "DUMMY", true},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::windowsAreSeen(c.driver, c.requested), c.seen)
            << (c.driver ? c.driver : "none") << " / " << (c.requested ? c.requested : "unset");
}

}  // namespace
#endif
