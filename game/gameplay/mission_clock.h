#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/session.h"

namespace engine {
class Text;
}

namespace game {

// The elapsed-time display of a level. Its minute is 59 seconds long: the stored "Sec" of a
// finished level is always 0..58, and the level-complete screen shows it as such.
class Clock : public engine::Behaviour {
  public:
    static engine::Ref<Clock>& instance() { return Session::current().clock; }  // the clock that started last

    engine::Ref<engine::Text> timersec;
    engine::Ref<engine::Text> timermin;
    int min = 0;
    float sec = 0;
    bool playfirst = true;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    // Stops counting and stores "Min" and "Sec".
    void stop();
    int wholeSeconds() const { return Seconds; }

  private:
    int Seconds = 0;
};

}  // namespace game
