#include "game/presentation/presentation_types.h"

#include "engine/core/types.h"
#include "game/presentation/cutscene_handler.h"

namespace game {

void registerPresentationTypes(engine::TypeRegistry& t) {
    t.add<CutsceneHandler>("CutsceneHandler");
}

}  // namespace game
