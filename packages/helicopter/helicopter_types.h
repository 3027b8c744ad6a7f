#pragma once

namespace engine {
class TypeRegistry;
}

namespace helicopter {

// The helicopter flight package's behaviours and their operations.
void registerTypes(engine::TypeRegistry& t);

}  // namespace helicopter
