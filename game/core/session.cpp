#include "game/core/session.h"

#include "game/core/global_info.h"
#include "game/core/play_screen.h"

namespace game {

namespace {
// Not game state: which engine's session the static names reach. It points at a session its
// engine owns and is cleared when that session goes.
Session* gLive = nullptr;
}  // namespace

Session::Session(engine::Engine& e) : Service(e) {
    makeLive();
}

Session::~Session() {
    if (gLive == this) gLive = nullptr;
}

Session* Session::live() {
    return gLive;
}

void Session::makeLive() {
    gLive = this;
}

SessionState& Session::current() {
    if (gLive) return gLive->state;
    static SessionState blank;
    blank = SessionState{};
    return blank;
}

}  // namespace game
