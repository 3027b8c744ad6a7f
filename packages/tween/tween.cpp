/*
 * Runs timed moves and fades on game objects and UI. Starting one stores its start value, target,
 * curve and a clock as an entry in a shared list and hands back an id. After each update the
 * entries are advanced: the clock gives a fraction, the curve bends it, and the blend of start and
 * target is written to the object. Ending a tween only marks it finished; the sweep at the end of
 * that pass takes it off the list.
 */
#include "packages/tween/tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>
#include <cstdint>  // tweeny needs the fixed-width integers declared first

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"

namespace tween {

namespace {

// Each tweeny easing is a type of its own, hence the template. Run from 0 to 1 it gives a blend
// factor rather than a value.
template <class E>
float run(E easing, float t) {
    return easing.run(t, 0.f, 1.f);
}

}  // namespace

// The input is clamped but the result is not: the Back curves leave 0..1 on purpose, so a move
// from 0 to 10 at a factor of 1.1 stands at 11 for a moment.
float ease(Ease e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    using ez = tweeny::easing;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return run(ez::quadraticIn, t);
        case Ease::OutQuad:
            return run(ez::quadraticOut, t);
        case Ease::InOutQuad:
            return run(ez::quadraticInOut, t);
        case Ease::InCubic:
            return run(ez::cubicIn, t);
        case Ease::OutCubic:
            return run(ez::cubicOut, t);
        case Ease::InOutCubic:
            return run(ez::cubicInOut, t);
        case Ease::InSine:
            return run(ez::sinusoidalIn, t);
        case Ease::OutSine:
            return run(ez::sinusoidalOut, t);
        case Ease::InOutSine:
            return run(ez::sinusoidalInOut, t);
        case Ease::InBack:
            return run(ez::backIn, t);
        case Ease::OutBack:
            return run(ez::backOut, t);
        case Ease::InOutBack:
            return run(ez::backInOut, t);
        case Ease::InBounce:
            return run(ez::bounceIn, t);
        case Ease::OutBounce:
            return run(ez::bounceOut, t);
        case Ease::InOutBounce:
            return run(ez::bounceInOut, t);
    }
    return t;
}

// One running tween. The clock is a tweeny tween over the fraction 0..1: its durations are
// 16-bit milliseconds, so it is stepped in whole milliseconds and the rest is carried.
struct Tweens::Entry {
    enum Kind { Move, MoveLocal, FadeGraphic, FadeGroup } kind;
    TweenId id = 0;
    // Set for fades too (the owner of the graphic or group), as `killAll` and the check for
    // destroyed objects look only at this.
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Graphic> graphic;
    engine::Ref<engine::CanvasGroup> group;
    engine::Vec3 from{0.f}, to{0.f};
    float fromAlpha = 0, toAlpha = 0;
    Ease curve = Ease::Linear;
    bool realTime = false;
    tweeny::tween<float> clock;
    double carryMs = 0;
    std::function<void()> done;
    bool finished = false;
};

namespace {

std::uint16_t toMillis(float seconds) {
    // Written as a negation so that NaN also gives 0. A length of 0 ends the tween on its first
    // advance.
    if (!(seconds > 0)) return 0;
    // 1.5 s gives 1500; anything above 65.535 s is cut to that, as a larger number would not fit
    // the 16 bits.
    return static_cast<std::uint16_t>(std::min(65535.0, std::round(static_cast<double>(seconds) * 1000.0)));
}

}  // namespace

TweenId Tweens::add(std::shared_ptr<Entry> e) {
    e->id = next_++;
    const TweenId id = e->id;
    entries_.push_back(std::move(e));
    return id;
}

TweenId Tweens::move(engine::GameObject& o, engine::Vec3 to, float seconds, TweenOptions opt) {
    auto e = std::make_shared<Entry>();
    e->kind = Entry::Move;
    e->object = engine::Ref<engine::GameObject>(&o);
    e->from = o.transform().position();
    e->to = to;
    e->curve = opt.ease;
    e->realTime = opt.realTime;
    e->clock = tweeny::from(0.f).to(1.f).during(toMillis(seconds));
    return add(std::move(e));
}

TweenId Tweens::moveLocal(engine::GameObject& o, engine::Vec3 to, float seconds, TweenOptions opt) {
    TweenId id = move(o, to, seconds, opt);
    // `add` has just put the new entry at the back. Its start was read in world space, so it is
    // replaced by the local one before the first advance.
    Entry& e = *entries_.back();
    e.kind = Entry::MoveLocal;
    e.from = o.transform().localPosition();
    return id;
}

TweenId Tweens::fade(engine::Graphic& g, float alpha, float seconds, TweenOptions opt) {
    auto e = std::make_shared<Entry>();
    e->kind = Entry::FadeGraphic;
    e->object = engine::Ref<engine::GameObject>(g.owner());
    e->graphic = engine::Ref<engine::Graphic>(&g);
    e->fromAlpha = g.color.a;
    e->toAlpha = alpha;
    e->curve = opt.ease;
    e->realTime = opt.realTime;
    e->clock = tweeny::from(0.f).to(1.f).during(toMillis(seconds));
    return add(std::move(e));
}

TweenId Tweens::fade(engine::CanvasGroup& g, float alpha, float seconds, TweenOptions opt) {
    auto e = std::make_shared<Entry>();
    e->kind = Entry::FadeGroup;
    e->object = engine::Ref<engine::GameObject>(g.owner());
    e->group = engine::Ref<engine::CanvasGroup>(&g);
    e->fromAlpha = g.alpha;
    e->toAlpha = alpha;
    e->curve = opt.ease;
    e->realTime = opt.realTime;
    e->clock = tweeny::from(0.f).to(1.f).during(toMillis(seconds));
    return add(std::move(e));
}

// A second call replaces the first callback; an id no longer on the list is ignored.
void Tweens::onComplete(TweenId id, std::function<void()> fn) {
    for (auto& e : entries_)
        if (e->id == id) e->done = std::move(fn);
}

bool Tweens::running(TweenId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->finished; });
}

bool Tweens::kill(TweenId id, bool complete) {
    for (auto& e : entries_) {
        if (e->id != id || e->finished) continue;
        e->finished = true;
        if (complete) {
            apply(*e, 1.f);
            // The callback may start tweens and so reallocate `entries_`, which is why the loop is
            // left right after it.
            if (auto fn = std::move(e->done)) fn();
        }
        return true;
    }
    return false;
}

// Targets stay where they are and no callback runs.
void Tweens::killAll(const engine::GameObject& o) {
    for (auto& e : entries_)
        if (e->object.get() == &o) e->finished = true;
}

void Tweens::apply(Entry& e, float eased) {
    switch (e.kind) {
        case Entry::Move:
        case Entry::MoveLocal:
            if (engine::GameObject* o = e.object.get()) {
                const engine::Vec3 p = e.from + (e.to - e.from) * eased;
                if (e.kind == Entry::Move)
                    o->transform().setPosition(p);
                else
                    o->transform().setLocalPosition(p);
            }
            break;
        case Entry::FadeGraphic:
            if (engine::Graphic* g = e.graphic.get())
                g->color.a = e.fromAlpha + (e.toAlpha - e.fromAlpha) * eased;
            break;
        case Entry::FadeGroup:
            if (engine::CanvasGroup* g = e.group.get())
                g->alpha = e.fromAlpha + (e.toAlpha - e.fromAlpha) * eased;
            break;
    }
}

void Tweens::advance(Entry& e, double seconds) {
    e.carryMs += seconds * 1000.0;
    const double whole = std::floor(e.carryMs);
    // The fraction of a millisecond waits for the next frame: steps of 16.6 ms advance the clock
    // by 16, then by 17 with 0.2 left over.
    e.carryMs -= whole;
    // The clock's whole length fits 16 bits, so one step never needs more.
    const auto ms = static_cast<std::int32_t>(std::min(whole, 65535.0));
    if (ms > 0) e.clock.step(ms);
    const bool atEnd = e.clock.duration() == 0 || e.clock.progress() >= 1.f;
    // At the end the factor comes from exactly 1, not from the clock, so the last write lands on
    // the target.
    apply(e, ease(e.curve, atEnd ? 1.f : e.clock.peek()));
    if (atEnd) {
        // Marked before the callback runs, so inside it `running` says no and `kill` finds nothing
        // to end.
        e.finished = true;
        if (auto fn = std::move(e.done)) fn();
    }
}

void Tweens::onAfterUpdate() {
    const engine::Time& t = engine().time();
    // Callbacks may start new tweens: walk a snapshot.
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
        // An earlier callback in this same pass may have killed this one.
        if (e->finished) continue;
        if (!e->object) {  // its object was destroyed
            // Dropped without calling `done`.
            e->finished = true;
            continue;
        }
        advance(*e, e->realTime ? t.unscaledDeltaTime : t.deltaTime);
    }
    std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

}  // namespace tween
