// The scenario commands over a small menu template (tests/data/ui/menu.json).
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario.h"
#include "app/wiring.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "game/core/manager.h"

namespace {

using namespace engine;

// Drives the scenario commands (expect, press, key, pointer, touch) against a live menu and checks
// the exit status and the printed text. The fixture builds an engine, registers the types the menu
// needs, then instantiates the template; each test feeds script text through run. Presses reach
// Counter's Add or the fixture's settings tally, and the reflected fields are what the field
// expectations read back.
class Counter : public Behaviour {
  public:
    int count = 0;
    Ref<Text> label;
    Ref<Image> icon;
    void reflect(FieldVisitor& v) override {
        CP_FIELD(v, count);
        CP_FIELD(v, label);
        CP_FIELD(v, icon);
    }
    // The label is rewritten only here, so the "Count 0" seen before any press is the text the
    // menu was loaded with. An unset label is skipped and the count still rises.
    void Add(int n) {
        count += n;
        if (Text* t = label.get()) t->text = "Count " + std::to_string(count);
    }
};

struct ScenarioUi : ::testing::Test {
    Engine eng{Engine::Config{CP_TEST_DATA, {}}};
    int settings = 0;
    ScenarioUi() {
        app::registerEverything(eng);
        // Both registrations come before the template is loaded, so that its components and button
        // calls can be resolved by name.
        eng.types().add<Counter>("Counter").op("Add", &Counter::Add);
        // Manager again, with only the one operation the menu's settings button reaches.
        eng.types().add<game::Manager>("Manager").staticOp("StartSettings", ArgKind::None,
                                                           [this](const OpArg&) { ++settings; });
        std::string error;
        auto t = eng.content().loadTemplate("ui/menu.json", error);
        EXPECT_TRUE(t) << error;
        // EXPECT_TRUE does not stop the constructor, so a failed load must be kept from being
        // dereferenced here.
        if (t) eng.instantiate(*t);
    }
    // Each call makes a new runner, so the passed and failed totals start over, but the engine and
    // its menu carry on from the previous call.
    std::string run(const std::string& script, int& status) {
        std::ostringstream out;
        app::ScenarioRunner runner(eng, 60, out);
        app::extendScenario(runner, eng);
        std::istringstream in(script);
        status = runner.run(in);
        return out.str();
    }
};

TEST_F(ScenarioUi, PressAndExpectControl) {
    int status = -1;
    const std::string out =
        run("frames 1\n"
            "expect control Add 1 interactable\n"
            "expect control Counter.Add 2 locked\n"
            "expect control Add 5 hidden\n"
            "expect control Nothing hidden\n"
            "expect field Counter.label \"Count 0\"\n"
            "expect field Counter.icon Star\n"
            "press Add 1\n"
            "press Counter.Add 1\n"  // two buttons call the same: one tap, on the top one
            "expect field Counter.count 2\n"
            "expect field Counter.label \"Count 2\"\n"
            "press Manager.StartSettings\n"
            "key W down\n"
            "pointer 10 10 move\n"
            "touch 1 20 20 down\n",
            status);
    EXPECT_EQ(status, 0) << out;
    // Eight is the number of expect lines in the script: four on controls, four on fields. The
    // presses and input lines add nothing to the total when they succeed.
    EXPECT_NE(out.find("8 passed, 0 failed"), std::string::npos) << out;
    EXPECT_EQ(settings, 1);
}

TEST_F(ScenarioUi, PressFailuresSayWhy) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"press Add 2", "the control is locked"},
        {"press Add 5", "the control is hidden"},
        {"press Nothing", "no control is bound to it"},
        {"press Add", "several controls call different things: "},
        {"press Add 7", "covered by Cover"},
        {"key Banana down", "unknown key"},
        {"touch 11 0 0 down", "usage: touch"},
        {"pointer 1 2 sideways", "usage: pointer"},
    };
    for (const Case& k : cases) {
        // Starts at a value that neither outcome uses.
        int status = -1;
        // The added expectation could not hold, as no press here brings the count to 99. If the
        // script ran on after the failed line, it would count as a second failure and the total
        // would read 2 failed instead of 1.
        const std::string out = run(std::string(k.line) + "\nexpect field Counter.count 99\n", status);
        EXPECT_EQ(status, 1) << k.line;
        EXPECT_NE(out.find(k.says), std::string::npos) << k.line << "\n" << out;
        EXPECT_NE(out.find("0 passed, 1 failed"), std::string::npos) << "a failed press ends the script\n"
                                                                     << out;
    }
}

}  // namespace
