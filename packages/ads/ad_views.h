#pragma once
// What the player sees of the local network: the banner strip and the full-screen ads. Each is
// its own overlay surface above the game's screens, kept across scene loads; the network puts
// them up and takes them down on the main thread.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace ads {

class AdObject;
class BannerView;

// On the banner strip: a tap opens the ad.
class AdBannerStrip : public engine::Behaviour {
  public:
    void Tap();
    std::weak_ptr<BannerView> view;
};

// On an interstitial or a rewarded video: the close button, and the video's countdown before
// its reward (real time: it runs on while the game is paused).
class AdFullScreen : public engine::Behaviour {
  public:
    void reflect(engine::FieldVisitor& v) override;
    void update() override;
    void Close();

    bool rewarded = false;
    float secondsLeft = 0;  // of the video, before the reward
    float videoSeconds = 0;
    bool rewardGiven = false;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Image> progress;  // the video's bar, filling as it plays
    engine::Ref<engine::GameObject> closeButton;
    // Held while on screen: the game may drop its own reference (a new load replaces it) and
    // still hears of the close.
    std::shared_ptr<AdObject> ad;
};

// A banner's height in canvas units of its surface (1920 x 1080 reference).
float bannerHeight(const BannerView& view);
engine::GameObject& makeBannerStrip(engine::Engine& e, const std::shared_ptr<BannerView>& view);
engine::GameObject& makeInterstitialScreen(engine::Engine& e, const std::shared_ptr<AdObject>& ad);
engine::GameObject& makeRewardedScreen(engine::Engine& e, const std::shared_ptr<AdObject>& ad,
                                       double videoSeconds);

}  // namespace ads
