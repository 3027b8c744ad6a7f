#pragma once
#include <string>

#include "engine/core/routine.h"
#include "game/core/popup_screen.h"
#include "packages/slide_in/slide_in.h"

namespace engine {
class Text;
}

namespace game {

class DownloadProgress;

// The loading screen: counts 0% to 100% while the level is built behind it, lights three
// boxes in turn and offers four other games. Without a percentage label it is a timed overlay.
class LoadingGameHandler : public PopupScreen {
  public:
    // Store pages of the four cross-promoted games (build settings).
    static const std::string promoAddressA, promoAddressB, promoAddressC, promoAddressD;

    engine::Ref<engine::Text> Loading;
    engine::Ref<engine::GameObject> Box1, Box2, Box3;
    float speed = 0.3f;  // seconds each box stays lit
    float i = 0;         // the percentage shown
    float _time = 2;     // seconds the overlay form lives
    engine::Ref<slide_in::SlideIn> _Animation;
    // The progress its indicators show: fed the count as it goes.
    engine::Ref<DownloadProgress> Progress;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;

    void PromoGameA();
    void PromoGameB();
    void PromoGameC();
    void PromoGameD();

  private:
    engine::Routine LoadingBar();
    engine::Routine Overlay();
    engine::Routine Boxes();
    void promo(const std::string& address);
};

}  // namespace game
