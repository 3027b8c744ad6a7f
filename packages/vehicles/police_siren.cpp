/*
 * Flashes a light bar and holds its siren sound to the sound rules. start() gathers the lights and
 * the components with an emission field under each named part into two sides. Each update() moves
 * clock_ through one beat, turns it into a level for each side and hands that to apply(), which
 * writes it to the lights and, through reflection, to the emission fields. The sound is never
 * started from scratch here: update() only stops it while vehicles are muted and resumes what it
 * stopped.
 */
#include "packages/vehicles/police_siren.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "packages/vehicles/vehicle_scene.h"

namespace vehicles {

namespace {

// Writes a colour into a declared emission colour field, when the component has one.
class EmissionWriter final : public engine::FieldVisitor {
  public:
    explicit EmissionWriter(engine::Color c, bool write) : colour_(c), write_(write) {}
    bool found = false;
    engine::Color read{0.f};
    // "emission", "emissionColour", "emissive", ...
    void visit(std::string_view n, engine::Vec4& v) override {
        // The shortened stem matches both "emission" and "emissive" spellings; the match is
        // case-sensitive.
        if (n.find("emissi") == std::string_view::npos) return;
        found = true;
        read = v;
        if (write_) v = colour_;
    }
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, std::string&) override {}
    void visit(std::string_view, engine::Vec2&) override {}
    void visit(std::string_view, engine::Vec3&) override {}
    void visit(std::string_view, engine::RefSlot&) override {}
    void visit(std::string_view, engine::AssetSlot&) override {}
    void visit(std::string_view, engine::RecordSlot&) override {}
    void visit(std::string_view, engine::ListSlot&) override {}

  private:
    engine::Color colour_;
    bool write_;
};

// Appends to `out` and keeps searching below a match, so nested parts of the same name are found
// too.
void findNamed(engine::GameObject& o, std::string_view name, std::vector<engine::GameObject*>& out) {
    for (engine::GameObject* c : o.children()) {
        if (c->name() == name) out.push_back(c);
        findNamed(*c, name, out);
    }
}

}  // namespace

void PoliceSiren::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, sirenMode);
    CP_FIELD(v, sirenSound);
    CP_FIELD(v, flashesPerSecond);
}

void PoliceSiren::collect(engine::GameObject& root, const char* name, Side& side) {
    std::vector<engine::GameObject*> parts;
    findNamed(root, name, parts);
    for (engine::GameObject* p : parts) {
        for (engine::Light* l : p->getComponentsInChildren<engine::Light>(true)) {
            side.lights.emplace_back(l);
            // The last light found sets the colour of the side's glow; a side without lights keeps
            // the white default.
            side.colour = l->colour();
        }
        for (const auto& c : p->components()) {
            // A probe with writing off only asks whether the field exists, leaving the component's
            // colour as it was.
            EmissionWriter probe(engine::Color(0.f), false);
            c->reflect(probe);
            if (probe.found) side.glowing.emplace_back(c.get());
        }
    }
}

void PoliceSiren::start() {
    collect(gameObject(), "SirenRed", redSide_);
    collect(gameObject(), "SirenBlue", blueSide_);
}

void PoliceSiren::apply(Side& side, float level) {
    for (auto& l : side.lights)
        if (engine::Light* light = l.get()) light->setIntensity(level);
    // Level 0 gives opaque black, as alpha stays 1.
    const engine::Color glow(side.colour.r * level, side.colour.g * level, side.colour.b * level, 1.f);
    for (auto& g : side.glowing)
        if (engine::Component* c = g.get()) {
            EmissionWriter w(glow, true);
            c->reflect(w);
        }
}

void PoliceSiren::update() {
    if (sirenMode == 1) {
        clock_ += static_cast<float>(engine().time().deltaTime) * flashesPerSecond;
        // Keeps only the fraction, so clock_ stays in 0..1 even after a long frame: 0.9 + 0.25
        // becomes 0.15.
        clock_ -= std::floor(clock_);
        // Two short flashes a side: red in the first half of the beat, blue in the second.
        const float quarter = std::fmod(clock_ * 4.f, 1.f);
        // Each quarter of the beat is lit for its first 60%: clock_ 0.30 gives quarter 0.2, lit;
        // clock_ 0.20 gives 0.8, dark.
        const bool flash = quarter < 0.6f;
        red_ = clock_ < 0.5f && flash ? 1.f : 0.f;
        blue_ = clock_ >= 0.5f && flash ? 1.f : 0.f;
    } else {
        red_ = blue_ = 0;
        // The next switch-on then begins with a red flash.
        clock_ = 0;
    }
    apply(redSide_, red_);
    apply(blueSide_, blue_);
    // The vehicle sound switch and the pause hold the siren too; a siren they silenced sounds
    // again once they let it, while it is still on.
    auto* scene = engine().findService<VehicleScene>();
    const bool heard = !scene || scene->soundOn();
    // A siren switched off while muted must not come back when the mute ends.
    if (sirenMode != 1) silenced_ = false;
    if (engine::AudioSource* s = sirenSound.get()) {
        // Later muted frames find the source stopped and skip this branch, so silenced_ survives
        // until the sound is allowed again.
        if (!heard && s->isPlaying()) {
            s->stop();
            silenced_ = sirenMode == 1;
        } else if (heard && silenced_) {
            if (!s->isPlaying()) s->play();
            silenced_ = false;
        }
    }
}

}  // namespace vehicles
