#pragma once
// A running level over the small test content: the play screen of the level's vehicle, with
// its HUD pieces made here (labels, arrow, parking buttons, collector panel), zones as trigger
// boxes with a tag, and the mission's parts and targets as plain objects.
#include <memory>
#include <string>

#include "engine/physics/collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/gameplay/bike_game_manager.h"
#include "game/gameplay/controls_script.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/mission_handler.h"
#include "tests/game/core_fixture.h"

namespace gametest {

class MissionFixture : public CoreFixture {
  protected:
    void SetUp() override { boot(); }

    static std::shared_ptr<const engine::Sprite> sprite(const std::string& name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        return s;
    }
    static engine::Asset<engine::Sprite> spriteAsset(const std::string& name) {
        return engine::Asset<engine::Sprite>(sprite(name), name);
    }

    // Builds level `level` of `mode` and starts its play screen (the bike's for ground 5, 6).
    void startLevel(int mode, int level) {
        prefs().setInt("Mode", mode);
        prefs().setInt(mode == 1 ? "Level_Numb" : "Level_Number", level);
        game::Manager::PreLoadAssets();
        startScreen(mode == 0 && (level == 5 || level == 6));
    }
    // A new play screen as the level's current one, its HUD given, started.
    void startScreen(bool bike) {
        if (bike) {
            game::Manager::StartBikeController();
            giveHud(*game::Manager::BikeGameManager().get());
        } else {
            game::Manager::StartGamePlayScreen();
            giveHud(*game::Manager::GamePlayManager().get());
        }
        frame();
    }

    template <class Screen>
    void giveHud(Screen& s) {
        engine::GameObject& root = s.gameObject();
        s.Checpoints =
            engine::Ref<engine::Text>(&eng.createObject("Badges", &root).addComponent<engine::Text>());
        engine::GameObject& arrow = eng.createObject("DirectionArrow", &root);
        eng.createObject("Sprite", &arrow).addComponent<engine::Image>();
        arrow.setActive(false);
        s.DirectionArrow = engine::Ref<engine::GameObject>(&arrow);
        s.GoLeft = spriteAsset("GoLeft");
        s.GoRight = spriteAsset("GoRight");
        s.Gostraight = spriteAsset("Gostraight");
        s.Parking_btn = button(root, "Parking");
        if constexpr (std::is_same_v<Screen, game::GamePlayManager>) {
            s.ChinookParking_btn = button(root, "ChinookParking");
            s.RingCheckPointText =
                engine::Ref<engine::Text>(&eng.createObject("Rings", &root).addComponent<engine::Text>());
            engine::GameObject& panel = eng.createObject("Collector", &root);
            eng.createObject("FuelGauge", &panel).setActive(false);
            eng.createObject("BadgeCount", &panel);
            panel.setActive(false);
            s.Collector_Bg = engine::Ref<engine::Image>(&panel.addComponent<engine::Image>());
            s.FuelBG = spriteAsset("FuelBG");
        }
    }
    engine::Ref<engine::Button> button(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& o = eng.createObject(name, &parent);
        o.setActive(false);
        return engine::Ref<engine::Button>(&o.addComponent<engine::Button>());
    }

    // A trigger zone tagged `tag`.
    engine::Collider& zone(const std::string& tag, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = eng.createObject(tag + "Zone", parent);
        o.setTag(tag);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setIsTrigger(true);
        return box;
    }
    game::ControlsScript& controls() {
        return *game::Manager::stageInstance()->getComponent<game::ControlsScript>();
    }
    void enter(engine::Collider& z) { controls().onTriggerEnter(z); }
    void stay(engine::Collider& z) { controls().onTriggerStay(z); }
    void leave(engine::Collider& z) { controls().onTriggerExit(z); }

    game::MissionHandler& mission() { return *game::Manager::Mission().get(); }
    // Two parts under the mission, the first shown, as a mission template has them.
    void giveParts() {
        game::MissionHandler& m = mission();
        engine::GameObject& first = eng.createObject("Part1", &m.gameObject());
        engine::GameObject& second = eng.createObject("Part2", &m.gameObject());
        second.setActive(false);
        m.Parts = {engine::Ref<engine::GameObject>(&first), engine::Ref<engine::GameObject>(&second)};
    }
    bool partShown(std::size_t i) { return mission().Parts.at(i)->activeSelf(); }

    static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    template <class T>
    static bool shown(const engine::Ref<T>& c) {
        return c && c->gameObject().activeSelf();
    }
    static std::string label(const engine::Ref<engine::Text>& t) { return t ? t->text : "none"; }
    static std::string arrowSprite(const engine::Ref<engine::GameObject>& arrow) {
        auto* image = arrow ? arrow->getComponentInChildren<engine::Image>(true) : nullptr;
        return image ? image->spriteName() : "none";
    }
    void seconds(double s) {
        // The game runs at the configured speed: frames of real time that make `s` game seconds.
        const double speed = eng.timeScale() > 0 ? eng.timeScale() : 1;
        frame(static_cast<int>(s * 60.0 / speed + 0.5));
    }
};

}  // namespace gametest
