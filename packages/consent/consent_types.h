#pragma once

namespace engine {
class TypeRegistry;
}

namespace consent {

// The consent dialog and its operations.
void registerTypes(engine::TypeRegistry& t);

}  // namespace consent
