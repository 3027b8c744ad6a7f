// Object lifetime: deferred destruction, liveness of handles, find, creation order, the start
// and awake rules, and template copies.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::addRecorder;
using coretest::Recorder;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using Log = std::vector<std::string>;

// Steps an Engine frame by frame and compares what its objects report with exact expectations.
// Lifecycle hooks append "Name:hook" strings to a log held by shared_ptr, so it can be read after
// the objects that wrote it are gone. Tests clear the log after setup where later events matter,
// then count entries or compare the whole list in order. References to objects dangle once a step
// has swept them, so liveness is asked through Ref handles taken beforehand. The template test
// writes JSON to a temporary folder, instantiates it and follows the references inside the copies.
long countOf(const Log& log, const std::string& what) {
    return std::count(log.begin(), log.end(), what);
}

// ---------------------------------------------------------------- destruction

// Destroys its own object in update, then goes on using it.
class SelfDestroyer : public engine::Behaviour {
  public:
    // Shared because the sweep frees this component before the test reads the result. It starts
    // false, so an update that did not run fails the test too.
    std::shared_ptr<bool> stillUsable = std::make_shared<bool>(false);
    void update() override {
        Engine& e = engine();
        e.destroy(gameObject());
        gameObject().transform().setLocalPosition({1, 2, 3});
        // This handle is made after the destroy call, so it shows that a pending object can still
        // be referred to. The object has no parent, so its world y equals the local 2 set above.
        Ref<GameObject> self(gameObject());
        *stillUsable = self.alive() && e.find(gameObject().name()) == &gameObject() &&
                       gameObject().transform().position().y == 2.f;
    }
};

TEST(CoreDestroy, ObjectStaysUsableUntilTheSweepThenReadsAsNone) {
    Engine e;
    GameObject& o = e.createObject("Doomed");
    auto& d = o.addComponent<SelfDestroyer>();
    // Copy the pointer before the step: `d` and `o` dangle afterwards.
    auto usable = d.stillUsable;
    Ref<GameObject> ref(o);
    Ref<SelfDestroyer> comp(d);
    e.step(1.0 / 60);  // update destroys; the sweep ends the frame
    EXPECT_TRUE(*usable);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(comp.alive());
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(e.find("Doomed"), nullptr);
    EXPECT_EQ(e.objectCount(), 0u);
}

// Every way of asking twice for the same tree: each hook runs once, all "disabled" before any
// "destroyed", and the whole tree reads as none afterwards.
struct DestroyCase {
    const char* label;
    // Names to destroy, in this order, before a single sweep. A name may appear twice.
    std::vector<const char*> order;
};

class CoreDestroyTree : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(CoreDestroyTree, TreeIsToldDisabledThenDestroyedOnce) {
    Engine e;
    GameObject& root = e.createObject("Root");
    GameObject& child = e.createObject("Child", &root);
    GameObject& leaf = e.createObject("Leaf", &child);
    auto log = std::make_shared<Log>();
    for (GameObject* o : {&root, &child, &leaf}) addRecorder(*o, log);
    // Awake and enable ran when the recorders were attached; this step adds start and update.
    // Clearing the log then leaves just the hooks of the frame that destroys.
    e.step(1.0 / 60);
    log->clear();
    Ref<GameObject> refs[] = {Ref<GameObject>(root), Ref<GameObject>(child), Ref<GameObject>(leaf)};

    // Looking up "Root" a second time works because a pending object is still found; otherwise
    // this would dereference null.
    for (const char* name : GetParam().order) e.destroy(*e.find(name));
    EXPECT_TRUE(refs[2].alive()) << "destruction waits for the sweep";
    EXPECT_EQ(e.find("Leaf"), &leaf) << "a pending destruction is still found";
    e.step(1.0 / 60);

    // Start values for a running maximum and minimum over log positions. Three updates, three
    // disables and three destroys in that order would give lastDisable 5 and firstDestroy 6. The
    // counts checked first make sure both kinds of entry exist.
    std::size_t lastDisable = 0, firstDestroy = log->size();
    for (const char* n : {"Root", "Child", "Leaf"}) {
        EXPECT_EQ(countOf(*log, std::string(n) + ":disable"), 1) << n;
        EXPECT_EQ(countOf(*log, std::string(n) + ":destroy"), 1) << n;
    }
    for (std::size_t i = 0; i < log->size(); ++i) {
        if ((*log)[i].ends_with(":disable")) lastDisable = std::max(lastDisable, i);
        if ((*log)[i].ends_with(":destroy")) firstDestroy = std::min(firstDestroy, i);
    }
    EXPECT_LT(lastDisable, firstDestroy);
    // The destroy calls came before the step, yet update still runs on the doomed objects, because
    // the sweep comes after the updates.
    EXPECT_EQ(countOf(*log, "Root:update") + countOf(*log, "Leaf:update"), 2) << "the frame ran as usual";
    for (auto& r : refs) EXPECT_FALSE(r.alive());
    EXPECT_EQ(e.objectCount(), 0u);
}

// The label becomes the last part of the test name, so it must be unique here and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Orders, CoreDestroyTree,
                         ::testing::Values(DestroyCase{"Root", {"Root"}},
                                           DestroyCase{"Twice", {"Root", "Root"}},
                                           DestroyCase{"ChildThenRoot", {"Child", "Root"}},
                                           DestroyCase{"LeafThenRoot", {"Leaf", "Root"}},
                                           DestroyCase{"RootThenChild", {"Root", "Child"}}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(CoreDestroy, InactiveObjectGetsNoDisableButItsAwokenPartsAreDestroyed) {
    Engine e;
    GameObject& root = e.createObject("Root");
    auto log = std::make_shared<Log>();
    addRecorder(root, log);
    GameObject& never = e.createObject("Never", &root);
    // Must come before the recorder is attached: Root is still active here, so attaching to an
    // active child would run awake at once.
    never.setActive(false);
    addRecorder(never, log);  // never active: no awake, so no destroy either
    // This logs Root:disable, which the clear below drops together with awake and enable. An
    // object that is already inactive gets no second disable when destroyed.
    root.setActive(false);
    log->clear();
    e.destroy(root);
    e.step(1.0 / 60);
    EXPECT_EQ(*log, Log({"Root:destroy"}));
}

// ---------------------------------------------------------------- find

TEST(CoreFind, SkipsInactiveFindsFirstInCreationOrder) {
    Engine e;
    // Created first, so a search that ignored the active state would return this one.
    GameObject& hidden = e.createObject("Car");
    hidden.setTag("Player");
    hidden.setActive(false);
    GameObject& parentOff = e.createObject("Parent");
    // Active itself but under a parent that is switched off below, so the search has to look at
    // the whole chain of parents.
    GameObject& underOff = e.createObject("Car", &parentOff);
    underOff.setTag("Player");
    parentOff.setActive(false);
    GameObject& first = e.createObject("Car");
    first.setTag("Player");
    GameObject& second = e.createObject("Car");
    second.setTag("Player");

    EXPECT_EQ(e.find("Car"), &first);
    EXPECT_EQ(e.findWithTag("Player"), &first);
    EXPECT_EQ(e.findAllWithTag("Player"), (std::vector<GameObject*>{&first, &second}));
    EXPECT_EQ(e.find("Nobody"), nullptr);

    e.destroy(first);
    EXPECT_EQ(e.find("Car"), &first) << "found until the sweep";
    e.step(1.0 / 60);
    EXPECT_EQ(e.find("Car"), &second);
    parentOff.setActive(true);
    EXPECT_EQ(e.find("Car"), &underOff) << "created before `second`";
    // Unlike find, allObjects also lists the inactive `hidden`; the swept `first` is gone.
    const auto all = e.allObjects();
    EXPECT_EQ(all, (std::vector<GameObject*>{&hidden, &parentOff, &underOff, &second}));
}

// ---------------------------------------------------------------- start and awake

// Creates an object carrying a Recorder during one phase of its first frames.
class Spawner : public engine::Behaviour {
  public:
    // The values index the names in phaseName, so the two orders must match.
    enum Phase { Start, FixedUpdate, Update, LateUpdate, Routine } phase = Update;
    std::shared_ptr<Log> log;
    // Most of these hooks run again in later frames; the flag limits the spawn to one and tells
    // the test's loop when to stop.
    bool done = false;

    void start() override {
        if (phase == Start) spawn();
        if (phase == Routine) startRoutine(later());
    }
    void fixedUpdate() override {
        if (phase == FixedUpdate) spawn();
    }
    void update() override {
        if (phase == Update) spawn();
    }
    void lateUpdate() override {
        if (phase == LateUpdate) spawn();
    }

  private:
    engine::Routine later() {
        // A routine runs at once up to its first wait. Without this wait the spawn would happen
        // inside start() and repeat the Start case.
        co_await engine::nextFrame();
        spawn();
    }
    void spawn() {
        if (done) return;
        done = true;
        GameObject& o = engine().createObject("New");
        addRecorder(o, log);
        // Logged after the recorder is attached, so entries before this marker prove that awake
        // and enable ran inside addRecorder rather than later in the frame.
        log->push_back("spawned");
    }
};

std::string phaseName(const ::testing::TestParamInfo<Spawner::Phase>& p) {
    static const char* const names[] = {"Start", "FixedUpdate", "Update", "LateUpdate", "Routine"};
    return names[p.param];
}

class CoreStart : public ::testing::TestWithParam<Spawner::Phase> {};

TEST_P(CoreStart, ObjectMadeDuringAFrameStartsBeforeItsFirstUpdateNextFrame) {
    Engine e;
    auto log = std::make_shared<Log>();
    auto& s = e.createObject("Spawner").addComponent<Spawner>();
    // Setting these after addComponent is early enough, because Spawner overrides no awake or
    // onEnable and its hooks first run in a step.
    s.phase = GetParam();
    s.log = log;
    // Allows up to three frames, since the routine has to wait for a later frame than the one that
    // starts it. The loop ends with the frame that spawned, so the next step is the new object's
    // first full one.
    for (int i = 0; i < 3 && !s.done; ++i) e.step(1.0 / 60);
    ASSERT_TRUE(s.done);
    EXPECT_EQ(*log, Log({"New:awake", "New:enable", "spawned"}))
        << "awake and enable run inside the creation";
    e.step(1.0 / 60);
    EXPECT_EQ(*log, Log({"New:awake", "New:enable", "spawned", "New:start", "New:update"}));
}

INSTANTIATE_TEST_SUITE_P(Phases, CoreStart,
                         ::testing::Values(Spawner::Start, Spawner::FixedUpdate, Spawner::Update,
                                           Spawner::LateUpdate, Spawner::Routine),
                         phaseName);

TEST(CoreStart, DisabledBehaviourStartsOnlyOnceFirstEnabled) {
    Engine e;
    GameObject& o = e.createObject("Off");
    // Built by hand because addRecorder would attach it enabled, and enable would be logged
    // straight away.
    auto r = std::make_shared<Recorder>();
    r->setEnabled(false);
    o.addComponent(r);
    for (int i = 0; i < 3; ++i) e.step(1.0 / 60);
    // Awake depends on the object being active, not on the component being enabled. Three frames
    // pass without start or update.
    EXPECT_EQ(*r->log, Log({"Off:awake"}));
    r->setEnabled(true);
    // onEnable runs inside setEnabled, while start waits for the next step.
    EXPECT_EQ(*r->log, Log({"Off:awake", "Off:enable"}));
    e.step(1.0 / 60);
    EXPECT_EQ(*r->log, Log({"Off:awake", "Off:enable", "Off:start", "Off:update"}));
    r->setEnabled(false);
    r->setEnabled(true);
    e.step(1.0 / 60);
    EXPECT_EQ(countOf(*r->log, "Off:start"), 1) << "start runs once";
}

TEST(CoreStart, AwakeOfAnInactiveObjectRunsAtFirstActivation) {
    Engine e;
    GameObject& parent = e.createObject("Parent");
    // Switched off before the child and the recorders exist, so attaching them triggers no awake.
    parent.setActive(false);
    GameObject& child = e.createObject("Child", &parent);
    auto log = std::make_shared<Log>();
    addRecorder(parent, log);
    addRecorder(child, log);
    e.step(1.0 / 60);
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    // One call wakes the whole tree, parent first, and each object gets awake and enable before
    // the next object gets its awake.
    EXPECT_EQ(*log, Log({"Parent:awake", "Parent:enable", "Child:awake", "Child:enable"}));
    parent.setActive(false);
    parent.setActive(true);
    e.step(1.0 / 60);
    EXPECT_EQ(countOf(*log, "Child:awake"), 1);
    EXPECT_EQ(countOf(*log, "Child:start"), 1);
}

// ---------------------------------------------------------------- templates

// Holds references of every kind a template can carry.
class Holder : public engine::Behaviour {
  public:
    Ref<GameObject> target;
    Ref<Holder> peer;
    engine::Asset<engine::Template> other;
    std::vector<Ref<GameObject>> list;
    // The members visited here are the ones that the "fields" entries of the JSON below fill in.
    void reflect(engine::FieldVisitor& v) override {
        CP_FIELD(v, target);
        CP_FIELD(v, peer);
        CP_FIELD(v, other);
        CP_FIELD(v, list);
    }
};

TEST(CoreTemplate, CopyIsNamedCloneAndItsReferencesPointIntoTheCopy) {
    coretest::TempDir dir;
    coretest::writeFile(dir / "templates/other.json", R"({"name": "Other"})");
    // Paths are resolved from the root of the template, not from the object that holds the
    // component: "." on Body's Holder means Car, and "Body/Wheel" on Car's Holder means the wheel.
    // A reference to a component type picks that component on the named object, so "Body" as
    // `peer` gives Body's Holder.
    coretest::writeFile(dir / "templates/car.json", R"({
        "name": "Car",
        "components": [{"type": "Holder", "fields": {
            "target": "Body/Wheel", "peer": "Body", "other": "templates/other.json", "list": [".", "Body"]}}],
        "children": [{"name": "Body",
                      "components": [{"type": "Holder", "fields": {"target": ".", "peer": "."}}],
                      "children": [{"name": "Wheel"}]}]
    })");
    Engine e({dir.path().string(), {}});
    // Ties the "type" name used in the JSON to the class, so it has to be registered before the
    // template is put to use.
    e.types().add<Holder>("Holder");
    std::string error;
    auto tpl = e.content().loadTemplate("templates/car.json", error);
    ASSERT_TRUE(tpl) << error;
    // Loading the same path again must yield the same instance, because the copies' `other`
    // pointers are compared with this one.
    auto other = e.content().loadTemplate("templates/other.json", error);

    // Two copies, so a reference that leaked from one into the other would show up in the loop.
    GameObject& a = e.instantiate(*tpl);
    GameObject& b = e.instantiate(*tpl);
    for (GameObject* copy : {&a, &b}) {
        EXPECT_EQ(copy->name(), "Car(Clone)");
        GameObject* body = copy->findChild("Body");
        GameObject* wheel = copy->findChild("Body/Wheel");
        ASSERT_TRUE(body && wheel);
        auto* h = copy->getComponent<Holder>();
        auto* bh = body->getComponent<Holder>();
        EXPECT_EQ(h->target.get(), wheel);
        EXPECT_EQ(h->peer.get(), bh);
        EXPECT_EQ(h->list[0].get(), copy);
        EXPECT_EQ(h->list[1].get(), body);
        EXPECT_EQ(bh->target.get(), copy);
        EXPECT_EQ(bh->peer.get(), h);
        EXPECT_EQ(h->other.get(), other.get()) << "references to other templates stay shared";
    }
    EXPECT_EQ(e.allObjects(), (std::vector<GameObject*>{&a, a.findChild("Body"), a.findChild("Body/Wheel"),
                                                        &b, b.findChild("Body"), b.findChild("Body/Wheel")}))
        << "creation order is depth-first within a copy";

    // A copy of a live object remaps into the new copy too; outside references stay.
    a.getComponent<Holder>()->list.push_back(Ref<GameObject>(b));
    GameObject& c = e.instantiate(a);
    // The suffix is added to the name of the live object, "Car(Clone)", not to the template's
    // "Car".
    EXPECT_EQ(c.name(), "Car(Clone)(Clone)");
    EXPECT_EQ(c.getComponent<Holder>()->target.get(), c.findChild("Body/Wheel"));
    // Index 2 is the entry pushed above, after "." and "Body". It points outside `a`, so it is
    // carried over unchanged.
    EXPECT_EQ(c.getComponent<Holder>()->list[2].get(), &b);
}

}  // namespace
