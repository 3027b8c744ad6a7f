#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

// The loading counter of LoadingPanel; at creation it also sets the frame-rate target (30
// below 60, else 60) and keeps the screen awake.
class TextIncreament : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> percentageText;
    int currentPercentage = 1;
    bool isLoading = false;

    void reflect(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    void StartLoading();
};

}  // namespace game
