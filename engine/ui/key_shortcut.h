#pragma once
// A bound key that presses the button on its object, for the play screen's own buttons (the
// engine, parking) that a keyboard or controller player must reach while the menus' focus is
// off: one press of any key or controller button bound to `action` clicks the button when it
// shows, is usable and the game is running (not paused, no menu in front).
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/types.h"
#include "engine/input/key_bindings.h"

namespace engine {

class KeyShortcut : public Behaviour {
  public:
    std::string action;  // a key bindings action id, e.g. "play.engine"

    void reflect(FieldVisitor& v) override {
        Behaviour::reflect(v);
        CP_FIELD(v, action);
    }
    void start() override;
    void update() override;
    // An id that names no action is a content error.
    void checkContent(const ContentCheck& c) const;

  private:
    std::optional<KeyBindings::Action> action_;  // `action`, looked up once
    bool wasHeld_ = true;  // a key already down when the button appears does not press it
};

}  // namespace engine
