/*
 * Looks up the line renderer in awake, then copies the point positions into it in start.
 */
#include "game/presentation/line_controller.h"

#include "engine/core/object.h"

namespace game {

void LineController::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, Lr);
    CP_FIELD(v, Points);
}

void LineController::awake() {
    // Replaces whatever Lr held before, so the renderer has to sit on this same object.
    Lr = engine::Ref<engine::LineRenderer>(gameObject().getComponent<engine::LineRenderer>());
}

void LineController::start() {
    engine::LineRenderer* line = Lr.get();
    if (!line) return;
    // The count goes first so that every index written below exists.
    line->setPositionCount(static_cast<int>(Points.size()));
    for (std::size_t i = 0; i < Points.size(); ++i)
        if (engine::GameObject* p = Points[i].get())  // a point gone stays at the origin
            line->setPosition(static_cast<int>(i), p->transform().position());
}

}  // namespace game
