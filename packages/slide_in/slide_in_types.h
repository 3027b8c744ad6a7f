#pragma once

namespace engine {
class TypeRegistry;
}

namespace slide_in {

// The slide-in animation behaviour.
void registerTypes(engine::TypeRegistry& t);

}  // namespace slide_in
