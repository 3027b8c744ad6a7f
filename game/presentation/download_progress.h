#pragma once
#include "engine/core/component.h"

namespace game {

// Passes a progress number driven from outside (the loading screen's count) on to its output
// whenever it changes.
class DownloadProgress : public engine::Behaviour {
  public:
    int downloadProgressInput = 0;
    int cachedDownloadProgressInput = 0;
    int downloadProgrssOutput = 0;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
};

}  // namespace game
