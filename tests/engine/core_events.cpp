// Events: ordered handlers, removal of the most recent equal one, snapshots during a raise,
// and no calls into destroyed objects.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"

namespace {

using engine::Engine;
using engine::Event;
using Log = std::vector<std::string>;

Log gFree;  // free handlers have nowhere else to write
void freeA(int v) {
    gFree.push_back("freeA " + std::to_string(v));
}
void freeB(int v) {
    gFree.push_back("freeB " + std::to_string(v));
}

// Writes its object's name with each call, so the log shows who was called and in what order. The
// event and the other listener are plain pointers that must be set before rewire() is used.
class Listener : public engine::Behaviour {
  public:
    std::shared_ptr<Log> log;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    void onA(int v) { log->push_back(gameObject().name() + ".A " + std::to_string(v)); }
    void onB(int v) { log->push_back(gameObject().name() + ".B " + std::to_string(v)); }
    // Changes the list while it is being raised.
    void rewire(int v) {
        onA(v);
        event->remove(*other, &Listener::onB);
        event->add(*this, &Listener::onB);
    }
};

// The log is shared with the listeners, so it can be read after one of them has been destroyed.
struct Fixture {
    Engine e;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    Listener& make(const char* name) {
        auto& l = e.createObject(name).addComponent<Listener>();
        l.log = log;
        return l;
    }
};

TEST(CoreEvent, UnsubscribeRemovesTheMostRecentEqualHandler) {
    Fixture f;
    Listener& x = f.make("X");
    Listener& y = f.make("Y");
    Event<int> ev;
    ev.add(x, &Listener::onA);
    ev.add(y, &Listener::onA);
    ev.add(x, &Listener::onB);
    ev.add(x, &Listener::onA);
    // Two equal handlers are present; taking the later one leaves X.A in front of Y.A, which the
    // logged order proves.
    ev.remove(x, &Listener::onA);  // the last X.A, not the first
    ev.remove(y, &Listener::onB);  // not subscribed: nothing
    ev.raise(1);
    EXPECT_EQ(*f.log, Log({"X.A 1", "Y.A 1", "X.B 1"}));

    gFree.clear();
    Event<int> fe;
    fe.add(&freeA);
    fe.add(&freeB);
    fe.add(&freeA);
    // Free functions follow the same rule: A, B, A becomes A, B.
    fe.remove(&freeA);
    fe.raise(2);
    EXPECT_EQ(gFree, Log({"freeA 2", "freeB 2"}));
}

TEST(CoreEvent, ChangesDuringARaiseApplyFromTheNextRaise) {
    Fixture f;
    Listener& x = f.make("X");
    Listener& y = f.make("Y");
    Event<int> ev;
    x.event = &ev;
    x.other = &y;
    ev.add(x, &Listener::rewire);
    ev.add(y, &Listener::onB);
    // The raise works on the list as it was at the start, so Y.B still runs after X has removed
    // it.
    ev.raise(1);
    EXPECT_EQ(*f.log, Log({"X.A 1", "Y.B 1"})) << "the removed handler still runs, the added one not yet";
    f.log->clear();
    // The first raise left rewire and X.B; without rewire only X.B remains.
    ev.remove(x, &Listener::rewire);
    ev.raise(2);
    EXPECT_EQ(*f.log, Log({"X.B 2"}));
}

TEST(CoreEvent, HandlersOfDestroyedObjectsAreNotCalled) {
    Fixture f;
    Listener& x = f.make("X");
    Listener& y = f.make("Y");
    Event<int> ev;
    ev.add(x, &Listener::onA);
    ev.add(y, &Listener::onA);
    f.e.destroy(x.gameObject());
    ev.raise(1);  // still usable until the sweep
    // The step sweeps the destroyed object; the event then skips its handler without an explicit
    // remove().
    f.e.step(1.0 / 60);
    ev.raise(2);
    EXPECT_EQ(*f.log, Log({"X.A 1", "Y.A 1", "Y.A 2"}));
}

}  // namespace
