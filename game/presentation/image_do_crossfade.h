#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/sprite.h"
#include "packages/tween/tween.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace game {

// Fades a group of screen elements out and in and switches the background sprite of the image
// on its own object in between. Once, 2 game seconds after it starts, it fades out and turns
// back 0.1 seconds later.
class ImageDOCrossfade : public engine::Behaviour {
  public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    tween::TweenId fadeTween = 0;  // 0: none
    std::vector<engine::Asset<engine::Sprite>> bgImage;
    int currentIndex = 1;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;

    void FadeIn(float duration);
    void FadeOut(float duration);
    // Kills the running fade without completing it, so its completion step never runs.
    void Fade(float endAlpha, float duration, std::function<void()> onComplete);

  private:
    engine::Routine TestFade();
    void setGroupLive(bool live);
};

}  // namespace game
