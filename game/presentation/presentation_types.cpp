/*
 * Enters the presentation behaviours in the engine's type registry, each under a string name, and
 * attaches the methods that can be reached by name as operations. A type without operations works
 * through its lifecycle callbacks and fields alone. All the headers are included because add and
 * the member pointers need the complete classes.
 */
#include "game/presentation/presentation_types.h"

#include "engine/core/types.h"
#include "game/presentation/ai_bike_controller.h"
#include "game/presentation/builder.h"
#include "game/presentation/cut_scene_handler.h"
#include "game/presentation/cutscene_level_handler.h"
#include "game/presentation/debigger.h"
#include "game/presentation/demo_siren.h"
#include "game/presentation/destroy_me.h"
#include "game/presentation/download_progress.h"
#include "game/presentation/image_do_crossfade.h"
#include "game/presentation/key_prompt.h"
#include "game/presentation/level_cutscene_play.h"
#include "game/presentation/line_controller.h"
#include "game/presentation/load_addressable_scene.h"
#include "game/presentation/loading_panel.h"
#include "game/presentation/loading_spinner.h"
#include "game/presentation/remove_parent.h"
#include "game/presentation/rendering_object_list.h"
#include "game/presentation/rotate_with_axis.h"
#include "game/presentation/scene_node_index_changer.h"
#include "game/presentation/text_increament.h"

namespace game {

void registerPresentationTypes(engine::TypeRegistry& t) {
    // The strings repeat the spelling of the class and method exactly, odd as it is; whoever looks
    // them up by name has to use the same spelling.
    t.add<CutSceneHandler>("CutSceneHandler").op("DestroyImediately", &CutSceneHandler::DestroyImediately);
    t.add<CutsceneLevelHandler>("CutsceneLevelHandler");
    t.add<LevelCutscenePlay>("LevelCutscenePlay").op("selectchoice", &LevelCutscenePlay::selectchoice);
    t.add<KeyPrompt>("KeyPrompt");
    // Fades, loading indicators and text effects.
    t.add<ImageDOCrossfade>("ImageDOCrossfade")
        .op("FadeIn", &ImageDOCrossfade::FadeIn)
        .op("FadeOut", &ImageDOCrossfade::FadeOut);
    // LoadingPanel and TextIncreament both offer StartLoading; each name belongs to its own type's
    // entry, so the two do not clash.
    t.add<LoadingPanel>("LoadingPanel").op("StartLoading", &LoadingPanel::StartLoading);
    t.add<TextIncreament>("TextIncreament").op("StartLoading", &TextIncreament::StartLoading);
    t.add<DownloadProgress>("DownloadProgress");
    // Holds a reference to a DownloadProgress, so the two types are used as a pair.
    t.add<LoadingSpinner>("LoadingSpinner");
    // Scene utility behaviours.
    t.add<DestroyMe>("DestroyMe");
    t.add<Builder>("Builder").op("Build", &Builder::Build);
    t.add<LineController>("LineController");
    t.add<SceneNodeIndexChanger>("SceneNodeIndexChanger");
    // The operation lets an object with removeOnStart off be detached later.
    t.add<RemoveParent>("RemoveParent").op("RemoveParentT", &RemoveParent::RemoveParentT);
    t.add<RotateWith_Axis>("RotateWith_Axis");
    t.add<AIBikeController>("AIBikeController");
    t.add<DemoSiren>("DemoSiren");
    t.add<Debigger>("Debigger");
    t.add<LoadAddressableScene>("LoadAddressableScene");
    t.add<RenderingObjectList>("RenderingObjectList");
}

}  // namespace game
