#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

// Counts a percentage label up by one a frame until it reads 100%: tied to frames, not to any
// real loading.
class LoadingPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> percentageText;
    int currentPercentage = 1;
    bool isLoading = false;

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Counts on from the current value.
    void StartLoading();
};

}  // namespace game
