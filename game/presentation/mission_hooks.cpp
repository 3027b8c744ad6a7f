/*
 * Reaches into the current mission by name. One function runs a visitor over the mission's
 * reflected fields to find an object, and the other looks up a registered operation and calls it.
 * Both start from Manager::Mission and do nothing when it is empty.
 */
#include "game/presentation/mission_hooks.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/core/manager.h"
#include "game/gameplay/mission_handler.h"

namespace game {

namespace {

// Finds one object reference among a behaviour's declared fields.
class ObjectField final : public engine::FieldVisitor {
public:
    explicit ObjectField(std::string_view name) : name_(name) {}
    engine::GameObject* found = nullptr;

    void visit(std::string_view n, engine::RefSlot& s) override {
        // The isComponent() test passes over a field of the same name that refers to a component
        // instead of an object.
        if (n == name_ && !s.isComponent()) found = s.object();
    }
    // Fields of the other kinds are ignored, whatever their name.
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, std::string&) override {}
    void visit(std::string_view, engine::Vec2&) override {}
    void visit(std::string_view, engine::Vec3&) override {}
    void visit(std::string_view, engine::Vec4&) override {}
    void visit(std::string_view, engine::AssetSlot&) override {}
    void visit(std::string_view, engine::RecordSlot&) override {}
    void visit(std::string_view, engine::ListSlot&) override {}

private:
    std::string_view name_;
};

}  // namespace

engine::GameObject* missionConfetti() {
    MissionHandler* m = Manager::Mission.get();
    if (!m) return nullptr;
    ObjectField f("confetti");
    // Reflection hands out the fields by reference, but this visitor writes to none, so the
    // mission stays unchanged.
    m->reflect(f);
    return f.found;
}

void endMissionCutscene() {
    MissionHandler* m = Manager::Mission.get();
    if (!m) return;
    // A null operation means the type declares none by that name, and the call is skipped.
    if (const auto* op = m->engine().types().findOp("MissionHandler", "EndCutscene")) op->call(*m, {});
}

}  // namespace game
