#include "game/presentation/presentation_types.h"

#include "engine/core/types.h"
#include "game/presentation/cutscene_handler.h"
#include "game/presentation/key_prompt.h"

namespace game {

void registerPresentationTypes(engine::TypeRegistry& t) {
    t.add<CutsceneHandler>("CutsceneHandler");
    t.add<KeyPrompt>("KeyPrompt");
}

}  // namespace game
