// Content loading errors: each names the file and the place in it. Also the --check-content run.
#include <gtest/gtest.h>

#include <map>

#include <stb_image_write.h>

#include <functional>

#include "engine/builtin_types.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/ui/sprite.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::TempDir;
using coretest::writeFile;
namespace fs = std::filesystem;

// One field for each kind of value the loader tests need: whole number, decimal, text, vector,
// object reference and template asset. It is registered by hand in each engine that loads it,
// under the name "Widget" that the JSON uses.
class Widget : public engine::Behaviour {
  public:
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec3 offset{0.f};
    engine::Ref<engine::GameObject> target;
    engine::Asset<engine::Template> other;
    // The member names given here are the keys allowed under "fields"; any other key is refused,
    // as the UnknownField case shows.
    void reflect(engine::FieldVisitor& v) override {
        CP_FIELD(v, count);
        CP_FIELD(v, speed);
        CP_FIELD(v, label);
        CP_FIELD(v, offset);
        CP_FIELD(v, target);
        CP_FIELD(v, other);
    }
};

// The text is pasted in as raw JSON, so a case can pass a value of the wrong type. The Widget sits
// on B, the second child, which puts it at children[1].components[0]; A is there for "target" to
// find.
std::string widget(const std::string& fields) {
    return R"({"name": "T", "children": [{"name": "A"}, {"name": "B", "components": [{"type": "Widget", "fields": )" +
           fields + "}]}]}";
}

struct BadCase {
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    std::string text;                 // templates/t.json
    std::vector<std::string> expect;  // every one appears in the error
};

class ContentErrors : public ::testing::TestWithParam<BadCase> {};

// Lays out a content folder with the case's template in it, plus a second folder outside that two
// links lead to. The load must fail, and every expected fragment must be in the message.
TEST_P(ContentErrors, NameTheFileAndThePlace) {
    TempDir outside;
    // A valid template, so a refusal can only come from where it lies and not from what it holds.
    writeFile(outside / "secret.json", R"({"name": "Secret"})");
    TempDir dir;
    const fs::path root = dir / "content";
    writeFile(root / "templates/t.json", GetParam().text);
    writeFile(root / "templates/ok.json", R"({"name": "Ok"})");
    // Both links have paths that look as if they stay inside the content folder; only following
    // them shows that they leave it.
    fs::create_symlink(outside / "secret.json", root / "templates/link.json");
    fs::create_directory_symlink(outside.path(), root / "templates/ext");

    engine::Engine e({root.string(), {}});
    // Has to come before the load, or each Widget case would fail with an unknown type instead of
    // its own error.
    e.types().add<Widget>("Widget");
    std::string error;
    EXPECT_FALSE(e.content().loadTemplate("templates/t.json", error));
    for (const auto& want : GetParam().expect) EXPECT_NE(error.find(want), std::string::npos) << error;
}

// The form of a place in a message: the file, the steps down to the component, then its type in
// brackets. Field errors add a dot and the field's name.
const std::string kWhere = "templates/t.json.children[1].components[0] (Widget)";

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        BadCase{"Malformed", "{\"name\": \"T\",\n  \"tag\": }", {"templates/t.json", "line 2"}},
        BadCase{"NotAnObject", "[1]", {"templates/t.json: expected an object"}},
        BadCase{"UnknownKey", R"({"name": "T", "colour": 1})", {"templates/t.json: unknown key \"colour\""}},
        BadCase{"UnknownType",
                R"({"children": [{"components": [{"type": "Nope"}]}]})",
                {"templates/t.json.children[0].components[0]: unknown component type \"Nope\""}},
        BadCase{"UnknownField", widget(R"({"cuont": 1})"), {kWhere + ": no field named \"cuont\""}},
        BadCase{"TextForInt",
                widget(R"({"count": "three"})"),
                {kWhere + ".count: expected a 32-bit whole number"}},
        BadCase{"FloatForInt", widget(R"({"count": 1.5})"), {kWhere + ".count"}},
        BadCase{"HugeInt", widget(R"({"count": 18446744073709551615})"), {kWhere + ".count"}},
        BadCase{"TextForFloat", widget(R"({"speed": "fast"})"), {kWhere + ".speed: expected a number"}},
        BadCase{"FloatOverflow", widget(R"({"speed": 1e39})"), {kWhere + ".speed"}},
        BadCase{"NumberForText", widget(R"({"label": 3})"), {kWhere + ".label: expected a text"}},
        BadCase{"ShortVector", widget(R"({"offset": [1, 2]})"), {kWhere + ".offset: expected a list of 3"}},
        BadCase{"MissingObject", widget(R"({"target": "C"})"), {kWhere + ".target: no object \"C\""}},
        BadCase{"WrongEnabled",
                R"({"components": [{"type": "Widget", "enabled": 1}]})",
                {"templates/t.json.components[0].enabled: expected true or false"}},
        BadCase{
            "AssetLeavesFolder", widget(R"({"other": "../x.json"})"), {kWhere + ".other", "may not leave"}},
        BadCase{"AssetMissing",
                widget(R"({"other": "templates/none.json"})"),
                {kWhere + ".other", "no such file"}},
        BadCase{"TemplateLeavesFolder",
                R"({"template": "../secret.json"})",
                {"templates/t.json.template", "may not leave"}},
        BadCase{"TemplateAbsolute",
                R"({"template": "/etc/hostname"})",
                {"templates/t.json.template", "must be relative"}},
        BadCase{"SymlinkedFileLeaves",
                R"({"template": "templates/link.json"})",
                {"templates/t.json.template", "may not leave"}},
        BadCase{"SymlinkedFolderLeaves",
                R"({"children": [{"template": "templates/ext/secret.json"}]})",
                {"templates/t.json.children[0].template", "may not leave"}},
        BadCase{"RefersToItself",
                R"({"children": [{"template": "templates/t.json"}]})",
                {"templates/t.json.children[0].template", "refers to itself"}}),
    [](const auto& p) { return std::string(p.param.label); });

// Content that would exhaust the stack or the memory is refused with a message naming the file.
struct LimitCase {
    const char* label;
    // Runs before the engine is created, so the files are there from the start.
    std::function<void(const fs::path&)> write;  // the files, under the content folder
    // Chosen by form: "check" runs the whole content check, a name ending in .png loads a sprite,
    // and anything else is loaded as a template.
    std::string load;                            // what is loaded: a template, a sprite or "check"
    std::vector<std::string> expect;
};

// GoogleTest finds this by the argument's type and prints the label; without it a failing case
// would be shown as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }

class ContentLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ContentLimits, AreContentErrors) {
    TempDir dir;
    const fs::path root = dir / "content";
    GetParam().write(root);
    engine::Engine e({root.string(), {}});
    engine::registerBuiltinTypes(e);
    e.types().add<Widget>("Widget");
    std::string error;
    const std::string& what = GetParam().load;
    if (what == "check") {
        // The problems are joined into one text so the search below works for all three kinds of
        // load. If the check finds nothing the text stays empty and the expected fragments are
        // missed, so the test still fails.
        for (const auto& p : e.content().checkAll()) error += p + "\n";
    } else if (what.ends_with(".png")) {
        EXPECT_FALSE(e.content().loadAs<engine::Sprite>(what, error));
    } else {
        EXPECT_FALSE(e.content().loadTemplate(what, error));
    }
    for (const auto& want : GetParam().expect) EXPECT_NE(error.find(want), std::string::npos) << want << " in: " << error;
}

// nested(2, "{}") gives {"children": [{"children": [{}]}]}. Each level adds an object and a list,
// so the JSON is about twice as deep as the objects. Loops build the text, so 20000 levels cost
// the test itself no stack.
std::string nested(int levels, const std::string& innermost) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"children": [)";
    s += innermost;
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// Template k holds ten copies of template k - 1: each level is ten times the one below.
void writeBomb(const fs::path& root) {
    // Counting its root, b0 is 11 objects, b1 is 1 + 10 * 11 = 111, b2 1111 and b3 11111. b4 would
    // be 111111, past the limit of 65536, which is why the error names b4 although b6 is the one
    // loaded.
    writeFile(root / "templates/b0.json", R"({"children": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})");
    for (int k = 1; k <= 6; ++k) {
        std::string kids;
        for (int i = 0; i < 10; ++i)
            kids += std::string(i ? ", " : "") + R"({"template": "templates/b)" + std::to_string(k - 1) + R"(.json"})";
        writeFile(root / ("templates/b" + std::to_string(k) + ".json"), R"({"children": [)" + kids + "]}");
    }
}

// Each case passes one limit while staying within the others, so the message shows which one
// stopped it. 1e400 does not even fit a double, so it is reported as a number overflow for the
// file, without the field's place that 1e39 gets. The 20000 nested children are refused by the
// depth of the JSON, before the limit on nested objects comes into it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLimits,
    ::testing::Values(
        LimitCase{"NumberOutOfRange",
                  [](const fs::path& r) { writeFile(r / "templates/t.json", widget(R"({"speed": 1e400})")); },
                  "templates/t.json", {"templates/t.json: ", "number overflow", "1e400"}},
        LimitCase{"DeepChildren",
                  [](const fs::path& r) { writeFile(r / "templates/t.json", nested(20000, "{}")); },
                  "templates/t.json", {"templates/t.json: nested more than 128 levels deep"}},
        LimitCase{"DeepAcrossTemplates",
                  [](const fs::path& r) {
                      // Each file alone is 40 objects deep, below the limit of 64, and its JSON
                      // stays below 128 levels. Only together, at about 80, are they too deep, so
                      // the depth has to be carried from one file into the next.
                      writeFile(r / "templates/inner.json", nested(40, "{}"));
                      writeFile(r / "templates/t.json", nested(40, R"({"template": "templates/inner.json"})"));
                  },
                  "templates/t.json", {"templates/t.json.children[0]", "objects nested more than 64 levels deep"}},
        LimitCase{"LongChainOfTemplates",
                  [](const fs::path& r) {
                      // Files c0 to c39 each refer to the next one, and c40 ends the chain. No
                      // file comes up twice, so this is caught by the limit of 32 and not as a
                      // template that refers to itself.
                      for (int i = 0; i < 40; ++i)
                          writeFile(r / ("templates/c" + std::to_string(i) + ".json"),
                                    R"({"template": "templates/c)" + std::to_string(i + 1) + R"(.json"})");
                      writeFile(r / "templates/c40.json", "{}");
                  },
                  "templates/c0.json", {"nested inside more than 32 other files"}},
        LimitCase{"TemplateBomb", writeBomb, "templates/b6.json",
                  {"templates/b4.json", "expands to more than 65536 objects"}},
        LimitCase{"HugePng",
                  [](const fs::path& r) {
                      // The image writer does not create folders.
                      fs::create_directories(r / "sprites");
                      // One row of four-byte pixels, a single pixel wider than allowed: enough to
                      // pass the limit with a tiny file.
                      std::vector<unsigned char> row(8193 * 4, 255);
                      stbi_write_png((r / "sprites/big.png").c_str(), 8193, 1, 4, row.data(), 8193 * 4);
                  },
                  "sprites/big.png", {"sprites/big.png: the image is 8193 x 1 pixels; at most 8192 a side"}},
        LimitCase{"EmptySceneList",
                  [](const fs::path& r) { writeFile(r / "scenes/build.json", R"({"build": []})"); }, "check",
                  {"scenes/build.json: the build list is empty"}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(ContentLoad, GoodTemplateLoadsWithItsValues) {
    TempDir dir;
    writeFile(dir / "templates/ok.json", R"({"name": "Ok"})");
    writeFile(dir / "templates/t.json",
              widget(R"({"count": -3, "speed": 2.5, "label": "hi", "offset": [1, 2, 3],
                                                     "target": "A", "other": "templates/ok.json"})"));
    engine::Engine e({dir.path().string(), {}});
    e.types().add<Widget>("Widget");
    std::string error;
    auto t = e.content().loadTemplate("templates/t.json", error);
    ASSERT_TRUE(t) << error;
    // The template's own prototype is inspected here, without making a copy of it.
    auto* w = t->root().findChild("B")->getComponent<Widget>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->count, -3);
    // 2.5 has an exact binary form, so comparing for equality is fine.
    EXPECT_EQ(w->speed, 2.5f);
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->offset, engine::Vec3(1, 2, 3));
    // The name in the JSON has become a pointer to the object A of this same template.
    EXPECT_EQ(w->target.get(), t->root().findChild("A"));
    // Reaching through the field is its first use, and that loads ok.json.
    EXPECT_EQ(w->other->name(), "Ok");
}

// A template field waits for its first use; a content check loads it at once, so a broken one
// is still found there, and a path naming no file is refused when the owner loads.
TEST(ContentLoad, TemplateFieldsLoadOnFirstUseAndOnceForEveryCopy) {
    TempDir dir;
    writeFile(dir / "templates/ok.json", R"({"name": "Ok"})");
    writeFile(dir / "templates/broken.json", "{\"name\": ");
    writeFile(dir / "templates/t.json", widget(R"({"other": "templates/ok.json"})"));
    writeFile(dir / "templates/u.json", widget(R"({"other": "templates/broken.json"})"));
    engine::Engine e({dir.path().string(), {}});
    e.types().add<Widget>("Widget");
    std::string error;
    auto t = e.content().loadTemplate("templates/t.json", error);
    ASSERT_TRUE(t) << error;
    // Kept as a reference to the prototype's own field, so the checks below see it change when the
    // copy is used.
    const auto& other = t->root().findChild("B")->getComponent<Widget>()->other;
    // Asking whether it is pending does not count as a use; testing the field or reading through
    // it does.
    EXPECT_TRUE(other.pending());
    engine::GameObject& copy = e.instantiate(*t);
    const auto& copied = copy.findChild("B")->getComponent<Widget>()->other;
    ASSERT_TRUE(copied);  // the first use loads it ...
    EXPECT_FALSE(other.pending());  // ... for the prototype too
    // The same pointer on both sides: one load serves the prototype and its copies.
    EXPECT_EQ(other.get(), copied.get());
    EXPECT_EQ(copied->name(), "Ok");

    // The broken file fails where it is used, with its message in the log, and only once.
    auto u = e.content().loadTemplate("templates/u.json", error);
    // The owner loads although the file it names is broken, because that file exists and has not
    // been read yet.
    ASSERT_TRUE(u) << error;
    const auto& bad = u->root().findChild("B")->getComponent<Widget>()->other;
    // This test is the first use: the load fails, the field stays empty and the error goes to the
    // log.
    EXPECT_FALSE(bad);
    EXPECT_TRUE(e.log().contains("templates/broken.json", engine::LogLevel::Error));
    // A failed load also ends the waiting, so later uses do not try again.
    EXPECT_FALSE(bad.pending());

    // A fresh engine, so that nothing already loaded or failed above can affect the check.
    engine::Engine checking({dir.path().string(), {}});
    checking.types().add<Widget>("Widget");
    const auto problems = checking.content().checkAll();
    // Prints the whole list as one text, to find the place of the field in whichever entry holds
    // it.
    EXPECT_NE(::testing::PrintToString(problems).find("templates/u.json.children[1].components[0] (Widget).other"),
              std::string::npos)
        << ::testing::PrintToString(problems);
}

TEST(ContentCheck, BadFolderFailsWithEveryProblemGoodFolderPasses) {
    TempDir dir;
    const fs::path root = dir / "content";
    // Five files with four separate faults: broken JSON, an unknown component, a path out of the
    // folder, and a scene that uses a missing template. The build list itself is sound and leads
    // to the scene.
    writeFile(root / "templates/broken.json", "{\"name\": ");
    writeFile(root / "templates/unknown.json", R"({"components": [{"type": "NoSuchBehaviour"}]})");
    writeFile(root / "templates/escape.json", R"({"template": "../../etc/hostname"})");
    writeFile(root / "scenes/build.json", R"({"build": ["scenes/main.json"]})");
    writeFile(root / "scenes/main.json",
              R"({"name": "Main", "objects": [{"template": "templates/gone.json"}]})");

    // Runs the game as its own process, so the exit status and the error output are tested as a
    // script would see them.
    auto bad = coretest::runGame("--check-content --data " + root.string());
    EXPECT_NE(bad.status, 0);
    // Every fault must be in the output of one run: the check may not stop at the first.
    for (const char* want : {"templates/broken.json", "templates/unknown.json.components[0]",
                             "NoSuchBehaviour", "templates/escape.json.template", "may not leave",
                             "scenes/main.json.objects[0]", "templates/gone.json"})
        EXPECT_NE(bad.err.find(want), std::string::npos) << want << " in:\n" << bad.err;

    // The shipped content is the good folder: it holds the configuration the game checks too.
    auto good = coretest::runGame("--check-content --data " CP_CONTENT_DIR);
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(good.out.find("content OK"), std::string::npos);
}

}  // namespace
