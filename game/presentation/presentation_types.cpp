#include "game/presentation/presentation_types.h"

#include "engine/core/types.h"
#include "game/presentation/cutscene_handler.h"
#include "game/presentation/cutscene_level_handler.h"
#include "game/presentation/destroy_me.h"
#include "game/presentation/level_cutscene_play.h"
#include "game/presentation/key_prompt.h"

namespace game {

void registerPresentationTypes(engine::TypeRegistry& t) {
    t.add<CutsceneHandler>("CutsceneHandler");
    t.add<CutsceneLevelHandler>("CutsceneLevelHandler");
    t.add<LevelCutscenePlay>("LevelCutscenePlay").op("selectchoice", &LevelCutscenePlay::selectchoice);
    t.add<KeyPrompt>("KeyPrompt");
    t.add<DestroyMe>("DestroyMe");
}

}  // namespace game
