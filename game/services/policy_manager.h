#pragma once
#include <string>

#include "engine/core/component.h"

namespace game {

// In the launch scene: asks for the terms and privacy consent once, with game time stopped,
// then loads the game scene (build index 1), where Manager boots.
class PolicyManager : public engine::Behaviour {
  public:
    // Build settings: the two pages the consent dialog links to.
    static const std::string termsOfServiceAddress;
    static const std::string privacyPolicyAddress;

    void start() override;
    // The consent dialog's closed callback.
    void onMenuClosed();

  private:
    std::string policyKey = "policy";
};

}  // namespace game
