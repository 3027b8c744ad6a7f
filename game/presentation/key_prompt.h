#pragma once
// A text that names the player's own controls: "{drive.throttle}" in its template becomes the
// keys and button bound to that action now ("W / Up"). The stored game mode picks the
// template: the helicopter's for the Chinook mode, the ground one otherwise.
#include <string>

#include "engine/core/component.h"

namespace game {

class KeyPrompt : public engine::Behaviour {
  public:
    std::string groundText;
    std::string chinookText;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;

    // `format` with every {action} replaced by what is bound to it; unknown names stay.
    static std::string fill(engine::Engine& e, const std::string& format);
};

}  // namespace game
