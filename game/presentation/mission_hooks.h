#pragma once
// What the level-end screens and the mid-level cutscenes need of the current mission, reached
// by the names its behaviour declares (its `confetti` field, its EndCutscene operation), so these
// callers work with any mission behaviour that declares them and skip a mission that does not.

namespace engine {
class GameObject;
}

namespace game {

// The current mission's `confetti` object, or null (no mission, or none set).
engine::GameObject* missionConfetti();
// EndCutscene on the current mission, when there is one.
void endMissionCutscene();

}  // namespace game
