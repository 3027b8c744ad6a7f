#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The menu and result screens with their operations.
void registerScreenTypes(engine::TypeRegistry& t);

}  // namespace game
