/*
 * Builds the ads' surfaces from engine UI objects and runs them: a strip for a banner, a
 * full-screen card for an interstitial or a rewarded video. The network decides when each is made;
 * taps and closes go back to the ad object, which queues the matching callbacks. A strip holds its
 * view weakly, while a full-screen surface holds its ad strongly until Close moves it out. The
 * rewarded screen is the shared layout plus a progress bar and a countdown, with its close button
 * hidden until the reward is given.
 */
#include "packages/ads/ad_views.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "packages/ads/ad_network.h"
#include "packages/ads/ad_objects.h"

namespace ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color kInk(0.1f, 0.1f, 0.12f, 1.f);
const Color kPaper(0.97f, 0.96f, 0.92f, 1.f);
const Color kBadge(0.98f, 0.78f, 0.18f, 1.f);
const Color kAccent(0.13f, 0.55f, 0.33f, 1.f);

GameObject& element(engine::Engine& e, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                    Vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    auto& rt = o.addComponent<engine::RectTransform>();
    // One point serves as both anchors and the pivot, so `pos` runs from that point of the parent
    // to the same point of the element: (1, 1) with (-40, -40) puts the top right corner 40 units
    // inside the parent's.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

engine::Image& fill(GameObject& o, Color c, bool takesHits) {
    auto& img = o.addComponent<engine::Image>();
    img.color = c;
    img.raycastTarget = takesHits;
    return img;
}

engine::Text& text(engine::Engine& e, GameObject& parent, const std::string& name, const std::string& t,
                   Vec2 anchor, Vec2 pos, Vec2 size, int fontSize, Color c, bool bold = false) {
    auto& label = element(e, parent, name, anchor, pos, size).addComponent<engine::Text>();
    label.text = t;
    label.fontSize = fontSize;
    label.alignment = engine::TextAlign::MiddleCenter;
    label.bold = bold;
    label.color = c;
    // Labels take no hits, so a tap on a button's caption reaches the button beneath.
    label.raycastTarget = false;
    label.bestFit = true;
    // Best fit may shrink the text to half its size, 72 down to 36, before it runs out of room.
    label.minFontSize = fontSize / 2;
    return label;
}

// A surface of its own, laid out at 1920 x 1080 like the game's screens, kept across loads.
GameObject& surface(engine::Engine& e, const std::string& name, int sortOrder) {
    GameObject& root = e.createObject(name);
    root.addComponent<engine::RectTransform>().stretch();
    engine::makeInputSurface(root, sortOrder);
    e.keepAcrossLoads(root);
    return root;
}

void bind(engine::Button& b, GameObject& target, const char* cls, const char* op) {
    engine::Binding binding;
    binding.target = engine::Ref<GameObject>(&target);
    // The handler is named by strings, so renaming the class or method means changing them here
    // too; the compiler does not notice a mismatch.
    binding.className = cls;
    binding.op = op;
    b.onClick.push_back(binding);
}

GameObject& fullScreen(engine::Engine& e, const std::string& name, const std::shared_ptr<AdObject>& ad,
                       bool rewarded, AdFullScreen*& behaviour) {
    GameObject& root = surface(e, name, AdNetwork::kFullScreenSortOrder);
    // Takes every touch: nothing of the game can be used under the ad.
    GameObject& shade = element(e, root, "Shade", Vec2(0.5f), Vec2(0.f), Vec2(0.f));
    // Replaces the zero size given above, so the shade covers the whole surface.
    shade.getComponent<engine::RectTransform>()->stretch();
    fill(shade, Color(0.03f, 0.05f, 0.1f, 0.96f), true);

    GameObject& card = element(e, root, "Card", Vec2(0.5f), Vec2(0.f, -20.f), Vec2(1240.f, 720.f));
    // The card takes no hits itself; the shade behind it already stops them.
    fill(card, kPaper, false);
    GameObject& band = element(e, card, "Band", Vec2(0.5f, 1.f), Vec2(0.f), Vec2(1240.f, 150.f));
    fill(band, rewarded ? kAccent : kInk, false);
    text(e, band, "Advertiser", rewarded ? "HARBOUR BAKERY" : "RIVERSIDE TYRES", Vec2(0.5f), Vec2(0.f, 0.f),
         Vec2(1100.f, 120.f), 72, kPaper, true);
    text(e, card, "Pitch",
         rewarded ? "Fresh bread before every shift.\nWatch to the end for your reward."
                  : "Four new tyres, fitted while you wait.\nOpen every day on the ring road.",
         Vec2(0.5f), Vec2(0.f, 20.f), Vec2(1100.f, 260.f), 54, kInk);
    GameObject& tag = element(e, card, "AdBadge", Vec2(0.f, 0.f), Vec2(40.f, 40.f), Vec2(140.f, 70.f));
    fill(tag, kBadge, false);
    text(e, tag, "Text", "AD", Vec2(0.5f), Vec2(0.f), Vec2(140.f, 70.f), 44, kInk, true);

    auto& screen = root.addComponent<AdFullScreen>();
    screen.rewarded = rewarded;
    // A strong reference: the ad outlives the game's own pointer for as long as the screen is up.
    screen.ad = ad;
    GameObject& close = element(e, root, "Close", Vec2(1.f, 1.f), Vec2(-40.f, -40.f), Vec2(240.f, 110.f));
    fill(close, kPaper, true);
    auto& button = close.addComponent<engine::Button>();
    button.pressedByBack = true;
    button.focusFirst = true;
    bind(button, root, "AdFullScreen", "Close");
    text(e, close, "Text", "CLOSE  X", Vec2(0.5f), Vec2(0.f), Vec2(220.f, 100.f), 46, kInk, true);
    screen.closeButton = engine::Ref<GameObject>(&close);
    behaviour = &screen;
    return root;
}

}  // namespace

void AdBannerStrip::Tap() {
    // The view can be destroyed or released before the next banner sync removes the strip, so a
    // tap may find nothing to report to.
    if (auto v = view.lock(); v && !v->destroyed()) v->tapped();
}

void AdFullScreen::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, rewarded);
    CP_FIELD(v, secondsLeft);
    CP_FIELD(v, rewardGiven);
}

void AdFullScreen::update() {
    // An interstitial has no countdown, and a video that has paid out is done.
    if (!rewarded || rewardGiven) return;
    // Unscaled time, so the video runs on while the game's time scale is 0.
    secondsLeft -= static_cast<float>(engine().time().unscaledDeltaTime);
    // With 2 of 5 seconds left the bar stands at 1 - 2/5 = 0.6. The length is checked first
    // because it is the divisor.
    if (engine::Image* bar = progress.get(); bar && videoSeconds > 0)
        bar->fillAmount = std::clamp(1.f - secondsLeft / videoSeconds, 0.f, 1.f);
    if (secondsLeft > 0) {
        // Rounded up, so 4.2 seconds left reads 5 and the text does not show 0 while the player
        // still has to wait.
        if (engine::Text* t = countdown.get())
            t->text = fmt::format("Reward in {}", static_cast<int>(std::ceil(secondsLeft)));
        return;
    }
    // From here on update returns at its first line, so the reward is given once.
    rewardGiven = true;
    if (engine::Text* t = countdown.get()) t->text = "Reward earned";
    if (GameObject* c = closeButton.get()) c->setActive(true);
    if (auto* a = dynamic_cast<RewardedAd*>(ad.get())) a->rewardEarned({10, "coins"});
}

void AdFullScreen::Close() {
    // Both the close button and a new full-screen ad can call this; the check keeps OnAdClosed
    // from being raised twice.
    if (gameObject().destroyPending()) return;
    engine().destroy(gameObject());
    // The local pointer keeps the ad alive until its close is queued. With `ad` now empty, a later
    // update of a video closed early finds nobody to reward.
    const std::shared_ptr<AdObject> a = std::move(ad);
    // An ad is one kind or the other, so at most one of these two casts succeeds.
    if (auto* i = dynamic_cast<InterstitialAd*>(a.get())) i->closedByPlayer();
    if (auto* r = dynamic_cast<RewardedAd*>(a.get())) r->closedByPlayer();
}

float bannerHeight(const BannerView& view) {
    // The network reserves its space with this same height, so strip and gap stay equal.
    return 2.f * static_cast<float>(view.size().height);
}

GameObject& makeBannerStrip(engine::Engine& e, const std::shared_ptr<BannerView>& view) {
    GameObject& root = surface(e, "AdBanner", AdNetwork::kBannerSortOrder);
    const bool top = view->position() == BannerView::Position::Top;
    // The standard banner at two canvas units a point: 640 x 100 at the edge's centre, on a
    // band across the screen that the game's surfaces leave to it.
    const Vec2 size(2.f * static_cast<float>(view->size().width), bannerHeight(*view));
    GameObject& band = element(e, root, "Band", Vec2(0.5f, top ? 1.f : 0.f), Vec2(0.f), Vec2(0.f, size.y));
    auto* bandRect = band.getComponent<engine::RectTransform>();
    // Spreading the anchors over the full width, with a width of 0 in the size, makes the band
    // exactly as wide as the screen.
    bandRect->anchorMin = Vec2(0.f, top ? 1.f : 0.f);
    bandRect->anchorMax = Vec2(1.f, top ? 1.f : 0.f);
    // The band takes no hits: only the strip in its middle opens the advertiser.
    fill(band, Color(0.043f, 0.075f, 0.169f, 1.f), false);
    GameObject& strip = element(e, root, "Strip", Vec2(0.5f, top ? 1.f : 0.f), Vec2(0.f), size);
    fill(strip, kPaper, true);
    auto& button = strip.addComponent<engine::Button>();
    button.pointerOnly = true;  // a key landing on it would open the advertiser
    bind(button, root, "AdBannerStrip", "Tap");
    GameObject& tag =
        element(e, strip, "AdBadge", Vec2(0.f, 0.5f), Vec2(8.f, 0.f), Vec2(70.f, size.y - 24.f));
    fill(tag, kBadge, false);
    text(e, tag, "Text", "AD", Vec2(0.5f), Vec2(0.f), Vec2(70.f, size.y - 24.f), 32, kInk, true);
    // The badge ends at 8 + 70 = 78, so the text starts 12 units after it; 540 wide, it stops at
    // 630 of the strip's 640.
    text(e, strip, "Text", "RIVERSIDE TYRES  -  fitted while you wait", Vec2(0.f, 0.5f), Vec2(90.f, 0.f),
         Vec2(size.x - 100.f, size.y - 16.f), 34, kInk, true);
    root.addComponent<AdBannerStrip>().view = view;
    return root;
}

GameObject& makeInterstitialScreen(engine::Engine& e, const std::shared_ptr<AdObject>& ad) {
    AdFullScreen* screen = nullptr;
    return fullScreen(e, "AdInterstitial", ad, false, screen);
}

GameObject& makeRewardedScreen(engine::Engine& e, const std::shared_ptr<AdObject>& ad, double videoSeconds) {
    AdFullScreen* screen = nullptr;
    GameObject& root = fullScreen(e, "AdRewardedVideo", ad, true, screen);
    // Both start equal, so the bar begins empty.
    screen->secondsLeft = screen->videoSeconds = static_cast<float>(videoSeconds);
    // Found by the name fullScreen gives it. Without a match the screen has no bar, and update
    // copes with that.
    if (GameObject* card = root.findChild("Card")) {
        // Shifted 60 right of centre to clear the badge: the track runs from -360 to 480 across
        // the card, and the badge ends at -440.
        GameObject& track =
            element(e, *card, "Progress", Vec2(0.5f, 0.f), Vec2(60.f, 70.f), Vec2(840.f, 24.f));
        fill(track, Color(0.8f, 0.8f, 0.78f, 1.f), false);
        GameObject& bar = element(e, track, "Fill", Vec2(0.5f), Vec2(0.f), Vec2(0.f));
        bar.getComponent<engine::RectTransform>()->stretch();
        engine::Image& img = fill(bar, kAccent, false);
        // The fill amount cuts the image horizontally, so the bar grows without its rectangle
        // being resized.
        img.type = engine::ImageType::Filled;
        img.fillMethod = engine::FillMethod::Horizontal;
        img.fillAmount = 0;
        screen->progress = engine::Ref<engine::Image>(&img);
    }
    engine::Text& count = text(e, root, "Countdown", "", Vec2(0.f, 1.f), Vec2(40.f, -40.f),
                               Vec2(520.f, 110.f), 52, kPaper, true);
    count.alignment = engine::TextAlign::MiddleLeft;
    // Written here so that the text is there before the first update; 5 seconds reads "Reward in
    // 5".
    count.text = fmt::format("Reward in {}", static_cast<int>(std::ceil(videoSeconds)));
    screen->countdown = engine::Ref<engine::Text>(&count);
    // Hidden last, once the shared layout has built it; update shows it again when the countdown
    // ends.
    if (GameObject* c = screen->closeButton.get()) c->setActive(false);
    return root;
}

}  // namespace ads
