/*
 * Runs the loading screen as timed routines. With a percentage label, LoadingBar counts up, opens
 * the cutscene or the objectives and hides the screen; without one, Overlay waits, starts the
 * slide animation and destroys the object. Boxes runs beside either of them, and the promo buttons
 * open their pages independently.
 */
#include "game/screens/loading_game_handler.h"

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "game/build_settings.h"
#include "game/core/manager.h"
#include "game/presentation/download_progress.h"
#include "game/screens/screen_common.h"

namespace game {

const std::string LoadingGameHandler::promoAddressA = build::kPromoPageAddresses[0];
const std::string LoadingGameHandler::promoAddressB = build::kPromoPageAddresses[1];
const std::string LoadingGameHandler::promoAddressC = build::kPromoPageAddresses[2];
const std::string LoadingGameHandler::promoAddressD = build::kPromoPageAddresses[3];

void LoadingGameHandler::reflect(engine::FieldVisitor& v) {
    PopupScreen::reflect(v);
    CP_FIELD(v, Loading);
    CP_FIELD(v, Box1);
    CP_FIELD(v, Box2);
    CP_FIELD(v, Box3);
    CP_FIELD(v, speed);
    CP_FIELD(v, i);
    CP_FIELD(v, _time);
    CP_FIELD(v, _Animation);
    CP_FIELD(v, Progress);
}

void LoadingGameHandler::start() {
    if (Loading)
        startRoutine(LoadingBar());
    else
        startRoutine(Overlay());
    startRoutine(Boxes());
}

engine::Routine LoadingGameHandler::LoadingBar() {
    i = 0;
    // Shows 0 to 100, which is 101 waits of 0.05 seconds; with the extra second below the screen
    // stays for about six. The count follows the clock and not any real loading progress.
    while (i < 101) {
        setText(Loading, std::to_string(static_cast<int>(i)) + "%");
        if (DownloadProgress* p = Progress.get()) p->downloadProgressInput = static_cast<int>(i);
        co_await engine::waitSeconds(0.05);
        i += 1;
    }
    co_await engine::waitSeconds(1.0);
    // A level with a start cutscene shows the objectives when the cutscene hands back.
    if (!Manager::ShowStartCutScene()) Manager::StartObjectScreen();
    Manager::ReduceVolume();
    // Hiding comes last, once the next screen and the volume are settled; the routine uses no
    // member after it.
    Manager::HideScreen(engine::Ref<PopupScreen>(this));
}

engine::Routine LoadingGameHandler::Overlay() {
    co_await engine::waitSeconds(_time);
    if (slide_in::SlideIn* a = _Animation.get()) a->startAnimation = true;
    // Destroys the object this routine belongs to, so nothing may follow that touches the screen.
    engine().destroy(gameObject());
}

engine::Routine LoadingGameHandler::Boxes() {
    auto set = [](const engine::Ref<engine::GameObject>& box, bool on) {
        if (engine::GameObject* o = box.get()) o->setActive(on);
    };
    // A speed of 0 would light all three in one frame forever; one frame is the shortest.
    for (;;) {
        // Each wait holds one box lit, in the order 1, 2, 3; at the default speed of 0.3 a full
        // round takes 0.9 seconds. The loop has no exit of its own.
        co_await engine::waitSeconds(speed);
        set(Box3, false);
        set(Box1, true);
        co_await engine::waitSeconds(speed);
        set(Box2, true);
        set(Box1, false);
        co_await engine::waitSeconds(speed);
        set(Box3, true);
        set(Box2, false);
        if (speed <= 0) co_await engine::nextFrame();
    }
}

void LoadingGameHandler::promo(const std::string& address) {
    engine().app().openUrl(address);
    playClick();
}

void LoadingGameHandler::PromoGameA() {
    promo(promoAddressA);
}
void LoadingGameHandler::PromoGameB() {
    promo(promoAddressB);
}
void LoadingGameHandler::PromoGameC() {
    promo(promoAddressC);
}
void LoadingGameHandler::PromoGameD() {
    promo(promoAddressD);
}

}  // namespace game
