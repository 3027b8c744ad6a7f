// The content check of control bindings and of the registry, and the configuration check at boot.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::TempDir;
using coretest::writeFile;

// A control on each child; `binding` is its one entry.
std::string control(const char* name, const char* type, const char* list, const std::string& binding) {
    // `binding` goes in unescaped, so it must already be valid JSON. With B as the binding,
    // control("Op", "Button", "onClick", B) gives {"name": "Op", "components": [{"type": "Button",
    // "fields": {"onClick": [B]}}]}.
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": ")" + type +
           R"(", "fields": {")" + list + R"(": [)" + binding + "]}}]}";
}

// Puts ten controls under one menu, three right and seven wrong in different ways, and runs the
// program's content check once over them. One run has to report all seven, so the check may not
// stop at the first problem.
TEST(ContentBindings, EachWrongBindingIsRefusedWithItsPlace) {
    TempDir dir;
    const auto root = dir / "content";
    // The position here is the child index in the expected places: "Op" is entry 3 and is reported
    // at children[3]. Indexes 0 to 2 must stay the valid ones, so a new control belongs at the
    // end.
    const std::string children[] = {
        control("Good", "Button", "onClick",
                R"({"target": ".", "class": "MainMenuHandler", "op": "GoToSettings"})"),
        control("Static", "Button", "onClick",
                R"({"class": "Manager", "op": "StartLevelSelection", "arg": "1"})"),
        control("Switch", "Toggle", "onValueChanged", R"({"class": "Manager", "op": "SetMusic"})"),
        control("Op", "Button", "onClick",
                R"({"target": ".", "class": "MainMenuHandler", "op": "GoToSetings"})"),
        control("Class", "Button", "onClick",
                R"({"target": ".", "class": "MainMenuHandlr", "op": "GoToSettings"})"),
        control("Dangling", "Button", "onClick",
                R"({"target": "Nowhere", "class": "MainMenuHandler", "op": "GoToSettings"})"),
        control("Elsewhere", "PointerArea", "onDown",
                R"({"target": "Good", "class": "MainMenuHandler", "op": "GoToSettings"})"),
        control("NoTarget", "Button", "onClick", R"({"class": "MainMenuHandler", "op": "Quit"})"),
        control("NoArg", "Button", "onClick", R"({"class": "Manager", "op": "StartLevelSelection"})"),
        control("TextArg", "Button", "onClick", R"({"class": "Manager", "op": "SetSound", "arg": "loud"})"),
    };
    std::string kids;
    for (const auto& c : children) kids += (kids.empty() ? "" : ", ") + c;
    // Only the root carries MainMenuHandler. That is why "." is a good target for "Good", although
    // the button itself has no handler, and why naming "Good" as the target fails for "Elsewhere".
    writeFile(root / "templates/menu.json",
              R"({"name": "Menu", "components": [{"type": "MainMenuHandler"}], "children": [)" + kids + "]}");
    // The build list is empty, so the menu template is the content under test.
    writeFile(root / "scenes/build.json", R"({"build": []})");

    const auto r = coretest::runGame("--check-content --data " + root.string());
    EXPECT_NE(r.status, 0);
    const std::string at = "templates/menu.json.children[";
    // Each pair is the place and the message, joined below with ": " as the check prints them. An
    // unknown target is placed at the binding's "target" field, whereas a target lacking the class
    // is placed at the binding as a whole.
    const std::pair<std::string, std::string> want[] = {
        {at + "3].components[0] (Button).onClick[0]", "MainMenuHandler has no operation \"GoToSetings\""},
        {at + "4].components[0] (Button).onClick[0]", "unknown class \"MainMenuHandlr\""},
        {at + "5].components[0] (Button).onClick[0].target", "no object \"Nowhere\" in this template"},
        {at + "6].components[0] (PointerArea).onDown[0]", "target \"Good\" has no MainMenuHandler"},
        {at + "7].components[0] (Button).onClick[0]",
         "MainMenuHandler.Quit needs a target carrying MainMenuHandler"},
        {at + "8].components[0] (Button).onClick[0]",
         "Manager.StartLevelSelection takes a whole number but is given nothing"},
        {at + "9].components[0] (Button).onClick[0]",
         "Manager.SetSound(loud) takes true or false but is given a text"},
    };
    // Searching for each text leaves the order of the reports free and allows other output around
    // them.
    for (const auto& [place, what] : want)
        EXPECT_NE(r.err.find(place + ": " + what), std::string::npos) << place << ": " << what << "\nin:\n"
                                                                      << r.err;
    // The closing bracket ends the index, so "1]" could not match a child 10. The valid controls
    // may not be mentioned at all, even with another message.
    for (const char* good : {"0]", "1]", "2]"}) EXPECT_EQ(r.err.find(at + good), std::string::npos) << r.err;
}

// Thing has an operation so that it can be registered twice; Other exists to clash with it over
// the type name.
class Thing : public engine::Behaviour {
  public:
    void Go() {}
};
class Other : public engine::Behaviour {};

TEST(ContentBindings, RegistryMistakesAreProblems) {
    engine::Engine e({"", ""});
    auto& t = e.types();
    // Registration does not fail on a mistake: it is noted in problems() and the chain goes on,
    // which lets one test collect several.
    t.add<Thing>("Thing").op("Go", &Thing::Go).op("Go", &Thing::Go);
    t.add<Other>("Thing");
    // Other was already given the name "Thing" by the refused line above, so this second name also
    // makes it one type with two names.
    t.add<Other>("Another");
    const std::vector<std::string> expect = {
        "Thing.Go is registered twice",
        "type name \"Thing\" is registered for two different types",
        "one type is registered as both \"Thing\" and \"Another\"",
    };
    // The whole list is compared, so the order of the mistakes counts and a new engine's registry
    // must add no problems of its own.
    EXPECT_EQ(t.problems(), expect);
}

// The boot refuses a configuration whose pieces are missing, before anything runs.
TEST(ContentBindings, BrokenConfigurationStopsTheBoot) {
    TempDir dir;
    const auto root = dir / "content";
    // templates/gone.json is never written, so the configuration is readable but names a missing
    // piece.
    writeFile(root / "config.json", R"({"gameGUI": {"mainMenuScreen": "templates/gone.json"}})");
    writeFile(root / "scenes/build.json", R"({"build": []})");
    writeFile(dir / "s.txt", "frames 1\n");
    const auto r =
        coretest::runGame("--headless --data " + root.string() + " --script " + (dir / "s.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("config.json.gameGUI.mainMenuScreen"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("templates/gone.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the configuration in " + root.string() + " is broken"), std::string::npos) << r.err;
    // The script would succeed if it ran, so the absence of "passed" shows that the boot stopped
    // first.
    EXPECT_EQ(r.out.find("passed"), std::string::npos) << r.out;
}

}  // namespace
