/*
 * Holds the list handling common to both walk-throughs: moving the next button into the drawing
 * place of the pressed one, and reading buttons and texts with bounds checks.
 */
#include "game/screens/tutorial_steps.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/controls.h"

namespace game::tutorial {

namespace {

// Null for an index outside the list and for an empty entry, so pressed + 1 after the last button
// simply means there is no next one.
engine::GameObject* objectOf(const std::vector<engine::Ref<engine::Button>>& btns, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= btns.size()) return nullptr;
    engine::Button* b = btns[static_cast<std::size_t>(index)].get();
    return b ? &b->gameObject() : nullptr;
}

}  // namespace

void bringNextForward(const std::vector<engine::Ref<engine::Button>>& btns, int pressed) {
    engine::GameObject* done = objectOf(btns, pressed);
    engine::GameObject* next = objectOf(btns, pressed + 1);
    if (!done) return;
    // Read before the move below changes it. With three buttons and the pressed one at index 5,
    // that one goes to 3 and the next takes 5.
    const int place = done->siblingIndex();
    done->setSiblingIndex(static_cast<int>(btns.size()));
    if (next) next->setSiblingIndex(place);
}

bool listsUsable(const std::vector<engine::Ref<engine::Button>>& btns, const std::vector<std::string>& texts,
                 const char* who, engine::Log& log) {
    if (!btns.empty() && !texts.empty()) return true;
    // When both lists are empty, only the missing buttons are named.
    log.error(std::string(who) + (btns.empty() ? " has no buttons" : " has no texts") + ": no walk-through");
    return false;
}

std::string textAt(const std::vector<std::string>& texts, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) return {};
    return texts[static_cast<std::size_t>(index)];
}

}  // namespace game::tutorial
