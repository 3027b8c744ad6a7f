#include "game/presentation/presentation_types.h"

#include "engine/core/types.h"
#include "game/presentation/cut_scene_handler.h"
#include "game/presentation/cutscene_level_handler.h"
#include "game/presentation/download_progress.h"
#include "game/presentation/image_do_crossfade.h"
#include "game/presentation/loading_panel.h"
#include "game/presentation/loading_spinner.h"
#include "game/presentation/text_increament.h"
#include "game/presentation/level_cutscene_play.h"
#include "game/presentation/key_prompt.h"

namespace game {

void registerPresentationTypes(engine::TypeRegistry& t) {
    t.add<CutSceneHandler>("CutSceneHandler").op("DestroyImediately", &CutSceneHandler::DestroyImediately);
    t.add<CutsceneLevelHandler>("CutsceneLevelHandler");
    t.add<LevelCutscenePlay>("LevelCutscenePlay").op("selectchoice", &LevelCutscenePlay::selectchoice);
    t.add<KeyPrompt>("KeyPrompt");
    t.add<ImageDOCrossfade>("ImageDOCrossfade")
        .op("FadeIn", &ImageDOCrossfade::FadeIn)
        .op("FadeOut", &ImageDOCrossfade::FadeOut);
    t.add<LoadingPanel>("LoadingPanel").op("StartLoading", &LoadingPanel::StartLoading);
    t.add<TextIncreament>("TextIncreament").op("StartLoading", &TextIncreament::StartLoading);
    t.add<DownloadProgress>("DownloadProgress");
    t.add<LoadingSpinner>("LoadingSpinner");
}

}  // namespace game
