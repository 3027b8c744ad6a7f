#pragma once

namespace engine {
class TypeRegistry;
}

namespace ads {

// The behaviours on the local ad network's banner strip and full-screen ads.
void registerTypes(engine::TypeRegistry& t);

}  // namespace ads
