#pragma once

namespace engine {
class TypeRegistry;
}

namespace daily_reward {

// The daily-reward calendar and its operations.
void registerTypes(engine::TypeRegistry& t);

}  // namespace daily_reward
