#pragma once
// Plays the autopilot's wishes through the bound keys, as a keyboard player would, decided no
// more often than every tenth of a second: for a ground vehicle steering left, none or right,
// throttle and brake each on or off; for the helicopter forward, back, turn and climb or
// descend, each on or off. Keys it holds are released by release() (and when it goes).
#include <string>

#include "app/flight_pilot.h"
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
    // The flight keys for the pilot's wish: the speed it wants is kept by tapping forward.
    void fly(const FlightWish& wish);
    void release();

    static constexpr double kDecisionSeconds = 0.1;

  private:
    struct Keys {
        int steer = 0;  // -1 left, 0 none, +1 right
        bool throttle = false;
        bool brake = false;
    };
    struct FlightKeys {
        int ahead = 0;  // -1 back, 0 none, +1 forward
        int turn = 0;   // -1 left, 0 none, +1 right
        int lift = 0;   // -1 descend, 0 none, +1 climb
    };
    bool due();
    void press(const Keys& next);
    void press(const FlightKeys& next);
    void pressAxis(int held, int next, int negative, int positive);
    void set(int action, bool down);

    engine::Engine& engine_;
    Keys held_;
    FlightKeys flying_;
    double decidedAt_ = -1;
};

}  // namespace app
