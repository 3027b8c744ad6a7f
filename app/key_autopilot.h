#pragma once
// Plays the ground autopilot's wishes through the bound driving keys, as a keyboard player
// would: steering left, none or right, throttle and brake each on or off, decided no more
// often than every tenth of a second. Keys it holds are released by release() (and when it
// goes).
#include <string>

#include "packages/vehicles/player_input.h"

namespace engine {
class Engine;
}

namespace app {

class KeyAutopilot {
  public:
    explicit KeyAutopilot(engine::Engine& e) : engine_(e) {}
    ~KeyAutopilot() { release(); }
    KeyAutopilot(const KeyAutopilot&) = delete;
    KeyAutopilot& operator=(const KeyAutopilot&) = delete;

    // `wish` is what the autopilot asks now, `forwardKmh` the vehicle's forward speed.
    void drive(const vehicles::DriveInput& wish, float forwardKmh);
    void release();

    static constexpr double kDecisionSeconds = 0.1;

  private:
    struct Keys {
        int steer = 0;  // -1 left, 0 none, +1 right
        bool throttle = false;
        bool brake = false;
    };
    void press(const Keys& next);
    void set(int action, bool down);

    engine::Engine& engine_;
    Keys held_;
    double decidedAt_ = -1;
};

}  // namespace app
