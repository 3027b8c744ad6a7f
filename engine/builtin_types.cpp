#include "engine/builtin_types.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_types.h"

namespace engine {

void registerBuiltinTypes(Engine& engine) { registerUiTypes(engine); }

}  // namespace engine
