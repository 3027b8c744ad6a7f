#pragma once

namespace engine {
class TypeRegistry;
}

namespace motorcycle {

// The motorcycle package's behaviours and their operations.
void registerTypes(engine::TypeRegistry& t);

}  // namespace motorcycle
