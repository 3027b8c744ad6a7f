#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
class Engine;
struct Binding;
}  // namespace engine

namespace app {

class ScenarioRunner;

// The scenario commands that drive the UI and the input: press, key, pointer, touch and
// expect control; and the field formatters of text labels and images.
void addUiCommands(ScenarioRunner& runner, engine::Engine& engine);

// A control (button, toggle, touch panel) with the bindings of it that a lookup matched.
struct ControlMatch {
    engine::Component* control = nullptr;
    std::vector<const engine::Binding*> bindings;
    std::string calls;  // what it calls, the same text for controls that call the same thing
};

// Every live control bound to `op` (of class `cls` when given, with argument `arg` when
// given), in creation order.
std::vector<ControlMatch> findControls(engine::Engine& engine, const std::string& cls, const std::string& op,
                                       const std::optional<std::string>& arg);
bool controlInteractable(const engine::Component& control);
bool controlShown(const engine::Component& control);

}  // namespace app
