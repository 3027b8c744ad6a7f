#pragma once
#include "engine/core/component.h"

namespace vehicles {

// The vehicle package's car controller at the root of car and truck templates.
class CarController : public engine::Behaviour {
  public:
    bool engineRunning = false;
    bool useFuelConsumption = false;
    float fuelConsumptionRate = 0;
    float fuel = 100;  // litres in the tank

    void reflect(engine::FieldVisitor& v) override;
    // Stop a running engine, start a stopped one.
    void KillOrStartEngine() { engineRunning = !engineRunning; }
    void StartEngine() { engineRunning = true; }
    float speedKmh() const { return speedKmh_; }

  private:
    float speedKmh_ = 0;
};

}  // namespace vehicles
