#pragma once
#include <string>

#include "engine/core/component.h"

namespace game {

// In the launch scene: asks for the terms and privacy consent once, then loads the game scene.
class PolicyManager : public engine::Behaviour {
public:
    void start() override;
    // The consent dialog's closed callback.
    void onMenuClosed();

private:
    std::string policyKey = "policy";
};

}  // namespace game
