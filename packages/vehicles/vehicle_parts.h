#pragma once
// Finding the parts of a vehicle's model (wheels, rotors) by name, wherever they sit below it.
#include <string_view>

#include "engine/core/object.h"

namespace vehicles {

// The first object named `name` below `root`, depth first, inactive ones included; or null.
inline engine::GameObject* findPart(const engine::GameObject& root, std::string_view name) {
    for (engine::GameObject* c : root.children()) {
        if (c->name() == name) return c;
        if (engine::GameObject* deeper = findPart(*c, name)) return deeper;
    }
    return nullptr;
}

}  // namespace vehicles
