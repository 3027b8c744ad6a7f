#pragma once
// What the two walk-throughs share: the drawing-order swap that brings the next button in
// front of the fader, and reading the lists the editor gave them.
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Button;
class Log;
}  // namespace engine

namespace game::tutorial {

// After button `pressed` of `btns` was clicked: it goes to sibling index btns.size() (the end
// when its parent has fewer children) and button pressed + 1 takes the index it had, so the
// next button is drawn where the pressed one was, in front of the fader. Missing buttons are
// skipped.
void bringNextForward(const std::vector<engine::Ref<engine::Button>>& btns, int pressed);

// False, after an error naming `who`, when either list is empty: the walk-through stays away.
bool listsUsable(const std::vector<engine::Ref<engine::Button>>& btns, const std::vector<std::string>& texts,
                 const char* who, engine::Log& log);

// Element `index` of `texts`, or empty when the editor gave fewer texts than buttons.
std::string textAt(const std::vector<std::string>& texts, int index);

}  // namespace game::tutorial
