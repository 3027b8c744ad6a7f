/*
 * Runs one fade at a time on a canvas group, with the tween id in fadeTween as the shared state
 * that lets a new fade replace the old. The group's input flags change in the completion
 * callbacks, so they follow a fade that ran to its end.
 */
#include "game/presentation/image_do_crossfade.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"

namespace game {

void ImageDOCrossfade::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, canvasGroup);
    CP_FIELD(v, bgImage);
    CP_FIELD(v, currentIndex);
}

void ImageDOCrossfade::start() {
    startRoutine(TestFade());
}

engine::Routine ImageDOCrossfade::TestFade() {
    co_await engine::waitSeconds(2);
    // This one-second fade is still running when FadeIn replaces it, so its callback never
    // switches the group off.
    FadeOut(1);
    co_await engine::waitSeconds(0.1);
    FadeIn(1);
}

void ImageDOCrossfade::Fade(float endAlpha, float duration, std::function<void()> onComplete) {
    auto& tweens = engine().service<tween::Tweens>();
    if (fadeTween) tweens.kill(fadeTween, false);
    fadeTween = 0;
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    fadeTween = tweens.fade(*group, endAlpha, duration);
    tweens.onComplete(fadeTween, std::move(onComplete));
}

void ImageDOCrossfade::setGroupLive(bool live) {
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->interactable = live;
        group->blocksRaycasts = live;
    }
}

void ImageDOCrossfade::FadeIn(float duration) {
    // The callback can outlive this object, hence the Ref checked on arrival instead of a bare
    // this.
    Fade(1, duration, [self = engine::Ref<ImageDOCrossfade>(this)] {
        if (ImageDOCrossfade* s = self.get()) s->setGroupLive(true);
    });
    const int count = static_cast<int>(bgImage.size());
    if (count < 2) return;
    // Wraps forward and also repairs a negative index: with 3 sprites, 2 becomes 0 and -5 becomes
    // 2.
    currentIndex = ((currentIndex + 1) % count + count) % count;
    if (auto* image = gameObject().getComponent<engine::Image>()) {
        image->sprite = bgImage[static_cast<std::size_t>(currentIndex)];
        engine().service<tween::Tweens>().fade(*image, 1, 1);
    }
}

void ImageDOCrossfade::FadeOut(float duration) {
    Fade(0, duration, [self = engine::Ref<ImageDOCrossfade>(this)] {
        if (ImageDOCrossfade* s = self.get()) s->setGroupLive(false);
    });
}

}  // namespace game
