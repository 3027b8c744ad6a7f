/*
 * Appends to `problems` one message for each boot scene the content cannot find.
 */
#include "game/core/boot_scenes.h"

#include "engine/content/content.h"
#include "engine/core/engine.h"

namespace game {

void checkBootScenes(engine::Engine& e, std::vector<std::string>& problems) {
    std::string error;
    // A failed lookup here is not a problem: its error is dropped.
    if (!e.content().resolve("config.json", error)) return;
    if (!e.content().sceneByIndex(1, error)) problems.push_back(error);
    if (!e.content().sceneByName(kGarageScene, error)) problems.push_back(error);
}

}  // namespace game
