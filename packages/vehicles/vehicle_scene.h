#pragma once
// The vehicle package's view of the scene (engine service): which vehicle the player drives,
// whether vehicle sounds may play, and the skidmarks manager. The game tells it where its
// player vehicle and its sound switch live; the package never reads the game's statics. Every
// vehicle (car, truck, bike, helicopter) asks it both.
#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {
class GameObject;
}

namespace vehicles {

class CarController;
class Skidmarks;

class VehicleScene final : public engine::Service {
  public:
    using engine::Service::Service;

    // Where the player vehicle is found (the game's current spawn), asked each time.
    void setPlayerVehicleSource(std::function<engine::GameObject*()> source) { player_ = std::move(source); }
    // The game's sound-effects switch; without one, vehicles are heard.
    void setSoundSwitch(std::function<bool()> on) { sound_ = std::move(on); }

    // The live, active player vehicle object, or null.
    engine::GameObject* activePlayerVehicle() const;
    // Its car controller (car, truck), or null.
    CarController* activePlayerCar() const;
    bool isPlayerVehicle(const engine::GameObject& o) const { return activePlayerVehicle() == &o; }
    // Vehicle sounds may play: the sound switch is on and the game is not paused.
    bool soundOn() const;
    // The first active skidmarks manager, or null.
    Skidmarks* skidmarks();

  private:
    engine::Ref<Skidmarks> skidmarks_;
    std::uint64_t searchedFrame_ = ~std::uint64_t{0};
    std::function<engine::GameObject*()> player_;
    std::function<bool()> sound_;
};

}  // namespace vehicles
