/*
 * Gives the menu screens shared helpers for the click sound, model placement and label text, each
 * coping with a missing configuration or label where it depends on one.
 */
#include "game/screens/screen_common.h"

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "game/core/manager.h"

namespace game {

void playClick() {
    if (Manager::config()) Manager::PlaySound(Manager::config()->audioOptions.ButtonClickSound);
}

// Pose starts at zero, so a missing configuration or spawner falls through to the origin.
Pose garageSpawnerPose() {
    Pose p;
    if (Manager::config() && Manager::config()->gamePlay.GarageSpawner) {
        const engine::GameObject& root = Manager::config()->gamePlay.GarageSpawner->root();
        p.position = root.transform().localPosition();
        p.rotation = root.transform().localEulerAngles();
    }
    return p;
}

engine::GameObject& spawnAt(engine::Engine& e, const engine::Template& t, const Pose& pose) {
    engine::GameObject& copy = e.instantiate(t);
    // The pose is applied after instantiation, so it replaces the placement the copy came with.
    copy.transform().setPosition(pose.position);
    copy.transform().setEulerAngles(pose.rotation);
    return copy;
}

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

}  // namespace game
