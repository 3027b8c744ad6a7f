/*
 * Lets a scenario script drive the interface as a player would: commands are registered on the
 * runner, parse their tokens and queue events on the engine's Input service instead of calling
 * controls directly. The press command does the most work. It finds controls by the operation they
 * are bound to, picks one, checks with a raycast that a pointer would reach it, then queues a
 * click and runs a frame. The expect control command uses the same lookup but only compares the
 * state found. The remaining commands queue their event and return without running a frame.
 */
#include "app/ui_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "app/scenario.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_system.h"

namespace app {

using engine::Component;
using Result = ScenarioRunner::Result;

namespace {

// Takes the text only when strtod has used up all of it, so "12px" fails, as do infinities, NaN
// and sizes above 1e7. On failure `out` keeps its old value.
bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // The empty test is needed because strtod stops at the start of "", which is also its end, and
    // returns 0.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d) || std::abs(d) > 1e7) return false;
    out = static_cast<float>(d);
    return true;
}

// Matches the exact lower-case words. When it returns false `out` is not written, and callers pass
// an uninitialised action, so they must not read it then.
bool parseAction(const std::string& s, engine::PointerAction& out) {
    if (s == "down")
        out = engine::PointerAction::Down;
    else if (s == "move")
        out = engine::PointerAction::Move;
    else if (s == "up")
        out = engine::PointerAction::Up;
    else
        return false;
    return true;
}

// "OP" or "CLASS.OP".
void splitOp(const std::string& entry, std::string& cls, std::string& op) {
    // Only the first dot splits: "Shop.Buy.Now" gives class "Shop" and operation "Buy.Now".
    // Without a dot the class is left empty, which findControls takes as any class.
    const auto dot = entry.find('.');
    if (dot == std::string::npos) {
        cls.clear();
        op = entry;
    } else {
        cls = entry.substr(0, dot);
        op = entry.substr(dot + 1);
    }
}

// Hands out pointers to the control's own lists, not copies, so they last only as long as the
// control does. A component of another type gives no lists, which is how findControls passes over
// it.
std::vector<const std::vector<engine::Binding>*> bindingListsOf(const Component& c) {
    if (auto* s = dynamic_cast<const engine::Selectable*>(&c)) return {&s->bindings()};
    if (auto* a = dynamic_cast<const engine::PointerArea*>(&c)) return {&a->onDown, &a->onDrag, &a->onUp};
    return {};
}

std::string describeArg(const std::string& entry, const std::optional<std::string>& arg) {
    return arg ? entry + " " + *arg : entry;
}

// The best state among the matches wins: one interactable control settles it, otherwise one that
// is shown makes it "locked". An empty list counts as "hidden", so an expectation of hidden also
// holds when nothing is bound to the operation.
std::string stateOf(const std::vector<ControlMatch>& matches) {
    bool shown = false;
    for (const auto& m : matches) {
        if (controlInteractable(*m.control)) return "interactable";
        shown = shown || controlShown(*m.control);
    }
    return shown ? "locked" : "hidden";
}

}  // namespace

// Knows the same two control types as bindingListsOf. A new type has to be added to both, or its
// controls would be found but never count as interactable.
bool controlInteractable(const Component& control) {
    if (auto* s = dynamic_cast<const engine::Selectable*>(&control)) return s->isInteractable();
    if (auto* a = dynamic_cast<const engine::PointerArea*>(&control)) return a->isInteractable();
    return false;
}

// Looks only at the active and enabled state. A control that is clipped away or covered still
// counts as shown; press tests for those cases itself.
bool controlShown(const Component& control) {
    return control.isActiveAndEnabled();
}

// Gathers, for each live component, the bindings that pass every filter; an empty class or a
// missing argument filters nothing. The results point at components and bindings owned elsewhere,
// so use them before anything is destroyed or rebound.
std::vector<ControlMatch> findControls(engine::Engine& engine, const std::string& cls, const std::string& op,
                                       const std::optional<std::string>& arg) {
    std::vector<ControlMatch> out;
    for (engine::GameObject* o : engine.allObjects()) {
        // Objects waiting for destruction are still in the list, so they have to be skipped here,
        // and single components likewise below.
        if (o->destroyPending()) continue;
        for (const auto& c : o->components()) {
            if (c->destroyPending()) continue;
            ControlMatch m;
            m.control = c.get();
            // The set sorts the calls and drops repeats, so the text does not depend on binding
            // order: controls bound to B, A and to A, B, A both end up with "A;B;" (receivers left
            // out here).
            std::set<std::string> calls;
            for (const auto* list : bindingListsOf(*c))
                for (const auto& b : *list) {
                    if (b.op != op || (!cls.empty() && b.className != cls) || (arg && !b.argMatches(*arg)))
                        continue;
                    m.bindings.push_back(&b);
                    // The same operation of the same behaviour (or class) with the same argument.
                    char who[32];
                    // The receiver's address is part of the text because the same operation on two
                    // different objects is not the same call. Such controls get different `calls`,
                    // and press then refuses to choose between them.
                    std::snprintf(who, sizeof who, "%p",
                                  static_cast<const void*>(b.receiver(engine.types())));
                    calls.insert(b.describe() + "@" + who);
                }
            if (m.bindings.empty()) continue;
            for (const auto& s : calls) m.calls += s + ";";
            out.push_back(std::move(m));
        }
    }
    return out;
}

void addUiCommands(ScenarioRunner& runner, engine::Engine& engine) {
    auto usage = [](const std::string& u) { return Result::fatalError("usage: " + u); };

    // Each stage below ends in its own fatal error, and input is queued only after all of them
    // pass, so a refused press sends no pointer event. The lambda holds references to the runner
    // and the engine, so both must outlive the command.
    runner.addCommand(
        "press",
        [&runner, &engine, usage](const std::vector<Token>& a) {
            if (a.empty() || a.size() > 2) return usage("press OP [ARG] or press CLASS.OP [ARG]");
            std::string cls, op;
            splitOp(a[0].text, cls, op);
            if (op.empty()) return usage("press OP [ARG] or press CLASS.OP [ARG]");
            // Without an argument any argument matches: "press Buy" finds each control bound to
            // Buy, "press Buy 3" only those whose binding accepts 3.
            const std::optional<std::string> arg = a.size() == 2 ? std::optional(a[1].text) : std::nullopt;
            const std::string what = describeArg(a[0].text, arg);

            const std::vector<ControlMatch> all = findControls(engine, cls, op, arg);
            if (all.empty()) return Result::fatalError("press " + what + ": no control is bound to it");
            std::vector<ControlMatch> usable;
            // Controls that cannot be used are dropped before the check for ambiguity, so a locked
            // twin that calls something else does not block the press.
            for (const auto& m : all)
                if (controlInteractable(*m.control)) usable.push_back(m);
            if (usable.empty())
                return Result::fatalError("press " + what + ": the control is " + stateOf(all));

            // Controls with equal `calls` do the same thing, so any one of them will serve. More
            // than one group means the script line is ambiguous. `usable` is not empty here, so
            // there is at least one group to take below.
            std::map<std::string, std::vector<const ControlMatch*>> groups;
            for (const auto& m : usable) groups[m.calls].push_back(&m);
            if (groups.size() > 1) {
                std::string list;
                for (const auto& m : usable) {
                    list += list.empty() ? "" : "; ";
                    list += m.control->gameObject().name() + " calls ";
                    for (std::size_t i = 0; i < m.bindings.size(); ++i)
                        list += (i ? ", " : "") + m.bindings[i]->describe();
                }
                return Result::fatalError("press " + what +
                                          ": several controls call different things: " + list);
            }

            auto& ui = engine.service<engine::UiSystem>();
            // Must come before the ranks, rectangles and raycast below, which all depend on the
            // layout being current.
            ui.updateLayout();
            const ControlMatch* chosen = nullptr;
            // Starting at -1 leaves `chosen` null when every rank is negative, which is reported
            // as being on no surface. The strict comparison keeps the earlier control on a tie:
            // ranks 4, 9, 9 choose the second.
            long best = -1;
            for (const ControlMatch* m : groups.begin()->second) {
                const long r = ui.rankOf(m->control->gameObject());
                if (r > best) best = r, chosen = m;
            }
            if (!chosen) return Result::fatalError("press " + what + ": the control is on no UI surface");
            const std::string name = chosen->control->gameObject().name();
            const engine::UiSystem::Node* node = ui.nodeOf(chosen->control->gameObject());
            // The click goes to the middle of the part that shows, not of the whole control. If a
            // control spans x 0 to 100 and its clip starts at 60, the click lands at x 80.
            const engine::UiRect visible = node->world.intersect(node->clip);
            if (visible.empty())
                return Result::fatalError("press " + what + ": " + name + " has no visible area");
            if (!ui.acceptsInput())
                return Result::fatalError("press " + what +
                                          ": no active event dispatcher with an input module");
            const engine::Vec2 at = ui.toScreen(visible.center());
            const engine::UiSystem::Hit hit = ui.raycast(at);
            char where[64];
            std::snprintf(where, sizeof where, "%.1f, %.1f", static_cast<double>(at.x),
                          static_cast<double>(at.y));
            if (!hit)
                return Result::fatalError("press " + what + ": nothing takes hits at " + where + " (" + name +
                                          " has no raycast target, or its surface no hit tester)");
            // Compares the control that would handle the press, not the object that was hit. A hit
            // on another object is therefore fine as long as its press goes to the chosen control.
            if (engine::UiSystem::pressHandlerOf(hit.object) != chosen->control)
                return Result::fatalError("press " + what + ": covered by " + hit.object->name() + " at " +
                                          where);

            auto& input = engine.service<engine::Input>();
            // Both events use the very point the raycast tested. The frame is run here, so the
            // next scenario command already sees the interface after the click.
            input.queuePointer(engine::PointerAction::Down, at);
            input.queuePointer(engine::PointerAction::Up, at);
            runner.runFrames(1);
            return Result::pass();
        },
        false);

    runner.addCommand(
        "expect control",
        [&engine, usage](const std::vector<Token>& a) {
            if (a.size() < 2 || a.size() > 3)
                return usage("expect control OP [ARG] interactable|locked|hidden");
            // The last token is the wanted state and a middle one is the argument: "expect control
            // Buy 3 locked" looks for Buy with 3. A wrong state gives a plain failure, while a
            // malformed line is fatal.
            const std::string want = a.back().text;
            if (want != "interactable" && want != "locked" && want != "hidden")
                return usage("expect control OP [ARG] interactable|locked|hidden");
            std::string cls, op;
            splitOp(a[0].text, cls, op);
            const std::optional<std::string> arg = a.size() == 3 ? std::optional(a[1].text) : std::nullopt;
            const std::string got = stateOf(findControls(engine, cls, op, arg));
            if (got == want) return Result::pass();
            return Result::fail("control " + describeArg(a[0].text, arg) + " " + want + ", found " + got);
        },
        true);

    runner.addCommand(
        "key",
        [&engine, usage](const std::vector<Token>& a) {
            // Queues a single change, so a full keystroke takes two commands, one down and one up.
            if (a.size() != 2 || (a[1].text != "down" && a[1].text != "up")) return usage("key NAME down|up");
            if (!engine::Input::isKeyName(a[0].text))
                return Result::fatalError("key: unknown key \"" + a[0].text +
                                          "\" (W, A, S, D, Up, Space, Escape, F11, ...)");
            engine.service<engine::Input>().queueKey(a[0].text, a[1].text == "down");
            return Result::pass();
        },
        false);

    // The first controller, through the same queue the platform fills from a real one; the
    // first command plugs it in.
    runner.addCommand(
        "pad",
        [&engine, usage](const std::vector<Token>& a) {
            const char* form =
                "pad BUTTON down|up (A, B, X, Y, Back, Start, LB, RB, LS, RS, Up, Down, Left, Right), "
                "pad AXIS VALUE (LX, LY, RX, RY from -1 to 1; LT, RT from 0 to 1) "
                "or pad connect|disconnect";
            auto& input = engine.service<engine::Input>();
            // Plugged in or out on its own, as a recorded session has it.
            if (a.size() == 1 && (a[0].text == "connect" || a[0].text == "disconnect")) {
                input.queueGamepadConnected(a[0].text == "connect");
                return Result::pass();
            }
            if (a.size() != 2) return usage(form);
            // Button names are tried first, and a negative index means the name is not a button;
            // only then is it looked up as an axis.
            if (const int b = engine::padButtonByName(a[0].text); b >= 0) {
                if (a[1].text != "down" && a[1].text != "up") return usage(form);
                // The connection is queued ahead of the button so that the events stand in that
                // order in the queue. The axis branch does the same.
                if (!input.gamepad().connected) input.queueGamepadConnected(true);
                input.queueGamepadButton(b, a[1].text == "down");
                return Result::pass();
            }
            const int axis = engine::padAxisByName(a[0].text);
            float v = 0;
            if (axis < 0)
                return Result::fatalError("pad: unknown button or axis \"" + a[0].text + "\" (" + form + ")");
            // Triggers have no negative half: -0.5 is accepted for LX but refused for LT.
            const float lo = engine::padAxisIsTrigger(axis) ? 0.f : -1.f;
            if (!parseFloat(a[1].text, v) || v < lo || v > 1.f) return usage(form);
            if (!input.gamepad().connected) input.queueGamepadConnected(true);
            input.queueGamepadAxis(axis, v);
            return Result::pass();
        },
        false);

    runner.addCommand(
        "pointer",
        [&engine, usage](const std::vector<Token>& a) {
            float x = 0, y = 0;
            engine::PointerAction act;
            // The tests stop at the first failure, so `act` is read only after parseAction has set
            // it. Coordinates are not compared with the screen size, and points outside it are
            // queued too.
            if (a.size() != 3 || !parseFloat(a[0].text, x) || !parseFloat(a[1].text, y) ||
                !parseAction(a[2].text, act))
                return usage("pointer X Y down|move|up");
            engine.service<engine::Input>().queuePointer(act, {x, y});
            return Result::pass();
        },
        false);

    // A window that changed size during a recorded session (full screen, a drag): the interface
    // lays out for it from the next frame on, the 3D view at once, as the window's own resize does.
    runner.addCommand(
        "screen",
        [&engine, usage](const std::vector<Token>& a) {
            long w = 0, h = 0;
            // The whole text must be used up, so "1920x" fails. A number too large for long comes
            // back as the largest long, which the 16384 limit then rejects.
            auto whole = [](const std::string& s, long& out) {
                char* end = nullptr;
                out = std::strtol(s.c_str(), &end, 10);
                return !s.empty() && *end == 0;
            };
            if (a.size() != 2 || !whole(a[0].text, w) || !whole(a[1].text, h) || w < 1 || h < 1 ||
                w > 16384 || h > 16384)
                return usage("screen WIDTH HEIGHT (pixels, 1 to 16384)");
            engine.service<engine::Input>().queueScreenSize(static_cast<int>(w), static_cast<int>(h));
            engine.service<engine::RenderScene>().setScreenSize(
                {static_cast<float>(w), static_cast<float>(h)});
            return Result::pass();
        },
        false);

    runner.addCommand(
        "wheel",
        [&engine, usage](const std::vector<Token>& a) {
            float n = 0;
            // Fractions of a notch such as 0.5 are accepted.
            if (a.size() != 1 || !parseFloat(a[0].text, n) || n == 0 || std::abs(n) > 1000)
                return usage("wheel NOTCHES (positive: up, from -1000 to 1000, not 0)");
            engine.service<engine::Input>().queueWheel(n);
            return Result::pass();
        },
        false);

    runner.addCommand(
        "touch",
        [&engine, usage](const std::vector<Token>& a) {
            float i = 0, x = 0, y = 0;
            engine::PointerAction act;
            // The finger index is parsed as a float, so it must equal its own floor: 1 passes, 1.5
            // does not. The range is checked before the cast to int.
            if (a.size() != 4 || !parseFloat(a[0].text, i) || !parseFloat(a[1].text, x) ||
                !parseFloat(a[2].text, y) || !parseAction(a[3].text, act) || i != std::floor(i) || i < 0 ||
                i >= engine::Input::kMaxTouches)
                return usage("touch I X Y down|move|up, with I from 0 to " +
                             std::to_string(engine::Input::kMaxTouches - 1));
            engine.service<engine::Input>().queueTouch(static_cast<int>(i), act, {x, y});
            return Result::pass();
        },
        false);

    // The static casts here rely on each formatter being called only for components of the type it
    // is registered under.
    runner.fields().addFormatter(typeid(engine::Text), [](Component& c) {
        return FieldValue{FieldValue::Text, static_cast<engine::Text&>(c).text};
    });
    runner.fields().addFormatter(typeid(engine::Image), [](Component& c) {
        const auto& img = static_cast<engine::Image&>(c);
        // An image without a sprite gives a Word and not a Text, which keeps it apart from a
        // sprite that is really named "none".
        if (!img.sprite) return FieldValue{FieldValue::Word, "none"};
        return FieldValue{FieldValue::Text, img.spriteName()};
    });
}

}  // namespace app
