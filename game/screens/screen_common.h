#pragma once
// Small pieces every menu screen uses.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/core/global_info.h"
#include "game/core/list_access.h"  // entryAt, for the per-index editor lists

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A place and heading for a displayed model: a template root's position and Euler angles.
struct Pose {
    engine::Vec3 position{0.f};
    engine::Vec3 rotation{0.f};  // Euler degrees
    void reflect(engine::FieldVisitor& v) {
        CP_FIELD(v, position);
        CP_FIELD(v, rotation);
    }
};

// The button-click sound of the audio options, when the configuration is up.
void playClick();
// The pose of the configured garage spawner (the origin when there is none).
Pose garageSpawnerPose();
// A top-level copy of `t` at `pose`.
engine::GameObject& spawnAt(engine::Engine& e, const engine::Template& t, const Pose& pose);
// Sets a label's text when the label is there.
void setText(const engine::Ref<engine::Text>& label, const std::string& text);
}  // namespace game
