#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The ads, analytics and consent behaviours of the game.
void registerServicesTypes(engine::TypeRegistry& t);

}  // namespace game
