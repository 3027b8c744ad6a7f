#pragma once

namespace engine {
class TypeRegistry;
}

namespace hud {

// The heads-up display's gauges and counters.
void registerTypes(engine::TypeRegistry& t);

}  // namespace hud
