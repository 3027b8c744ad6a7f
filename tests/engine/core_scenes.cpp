// Scenes: load by build index, additive load by name, asynchronous unload by name.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using Names = std::vector<std::string>;

// Runs `ask` in its first update and `check` in the lateUpdate of that frame.
class Asker : public engine::Behaviour {
  public:
    // Either may stay empty; a set one is cleared before it is called, so it runs once.
    std::function<void(Engine&)> ask, check;
    void update() override {
        if (ask) std::exchange(ask, nullptr)(engine());
    }
    void lateUpdate() override {
        if (check) std::exchange(check, nullptr)(engine());
    }
};

// Lists objects in creation order, inactive ones included.
Names names(const Engine& e) {
    Names out;
    for (GameObject* o : e.allObjects()) out.push_back(o->name());
    return out;
}

// Each test gets a fresh engine on the test content, where build index 0 is Menu and 1 is Level.
struct SceneFixture : ::testing::Test {
    Engine e{{CP_TEST_DATA "/content", {}}};
};

TEST_F(SceneFixture, LoadByBuildIndexReplacesAllButKeptObjectsAtTheEndOfTheFrame) {
    GameObject& keeper = e.createObject("Keeper");
    e.createObject("KeeperChild", &keeper);
    // Marks just the parent; its child survives with it.
    e.keepAcrossLoads(keeper);
    e.createObject("Runtime");
    bool sawOldWorld = false;
    GameObject& asker = e.createObject("Asker");
    auto& a = asker.addComponent<Asker>();
    a.ask = [](Engine& en) { en.loadScene(1); };
    // Runs after the update that asked, in the same frame: the old object must still be there and
    // the new scene not yet.
    a.check = [&](Engine& en) { sawOldWorld = en.find("Runtime") && !en.find("Road"); };
    e.step(1.0 / 60);  // asks; the load happens at the end of this frame
    EXPECT_TRUE(sawOldWorld);
    // Asker is gone as well, so `asker` and `a` dangle from here on.
    EXPECT_EQ(names(e), (Names{"Keeper", "KeeperChild", "Road", "Car", "Body", "Wheel"}));
    EXPECT_EQ(e.loadedScenes(), (Names{"Level"}));
    GameObject* car = e.find("Car");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->transform().position(), engine::Vec3(0, 0, 5));
    EXPECT_EQ(e.findWithTag("Ground"), e.find("Road"));
    EXPECT_TRUE(e.find("Road")->isStatic());

    // Asked between frames, this also waits for the end of the next step. Keeper survives a second
    // load without being marked again.
    e.loadScene(0);
    e.step(1.0 / 60);
    EXPECT_EQ(names(e), (Names{"Keeper", "KeeperChild", "MenuRoot"}));
    EXPECT_EQ(e.loadedScenes(), (Names{"Menu"}));
}

TEST_F(SceneFixture, AdditiveLoadThenAsyncUnloadRemovesTheOldestCopyAtTheEndOfTheNextFrame) {
    e.createObject("Runtime");
    e.loadSceneAdditive("Overlay");
    // A load takes effect at the end of a frame, so the copies are loaded one step apart.
    e.step(1.0 / 60);
    e.loadSceneAdditive("Overlay");
    e.step(1.0 / 60);
    EXPECT_EQ(e.loadedScenes(), (Names{"(runtime)", "Overlay", "Overlay"}));
    const auto all = e.allObjects();
    ASSERT_EQ(all.size(), 5u);
    // Index 0 is Runtime, then come two objects per copy: 1 and 2 belong to the older, 3 and 4 to
    // the newer.
    Ref<GameObject> oldest(all[1]), oldestPanel(all[2]), newest(all[3]);

    GameObject& asker = e.createObject("Asker");
    asker.addComponent<Asker>().ask = [](Engine& en) { en.unloadSceneAsync("Overlay"); };
    e.step(1.0 / 60);  // asks
    EXPECT_TRUE(oldest.alive()) << "not before the end of the next frame";
    e.step(1.0 / 60);
    EXPECT_FALSE(oldest.alive());
    EXPECT_FALSE(oldestPanel.alive());
    EXPECT_TRUE(newest.alive());
    // One request removes one copy, although both share the name.
    EXPECT_EQ(e.loadedScenes(), (Names{"(runtime)", "Overlay"}));
    EXPECT_TRUE(e.find("Runtime"));
}

TEST_F(SceneFixture, UnknownScenesAreReportedAndChangeNothing) {
    e.createObject("Runtime");
    e.loadScene(7);
    e.loadSceneAdditive("Nowhere");
    // Menu exists but is not loaded, so there is nothing to unload.
    e.unloadSceneAsync("Menu");
    // Longer than the two frames an unload takes, so a delayed effect would show.
    for (int i = 0; i < 3; ++i) e.step(1.0 / 60);
    EXPECT_EQ(names(e), (Names{"Runtime"}));
    EXPECT_EQ(e.loadedScenes(), (Names{"(runtime)"}));
    EXPECT_TRUE(e.log().contains("build index 7", engine::LogLevel::Error));
    EXPECT_TRUE(e.log().contains("Nowhere", engine::LogLevel::Error));
}

}  // namespace
