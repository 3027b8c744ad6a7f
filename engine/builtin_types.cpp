#include "engine/builtin_types.h"

#include "engine/core/engine.h"

namespace engine {

void registerBuiltinTypes(Engine&) {}

}  // namespace engine
