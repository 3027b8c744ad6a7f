/*
 * Builds a control hint whenever the object is enabled: onEnable() picks a template by the stored
 * mode, and fill() swaps action names in braces for their current bindings. A binding changed
 * while the text is showing appears at the next enable.
 */
#include "game/presentation/key_prompt.h"

#include "engine/core/engine.h"
#include "engine/input/key_bindings.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/graphics.h"
#include "game/core/progress_keys.h"

namespace game {

void KeyPrompt::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, groundText);
    CP_FIELD(v, chinookText);
}

std::string KeyPrompt::fill(engine::Engine& e, const std::string& format) {
    using B = engine::KeyBindings;
    const auto& keys = e.service<B>();
    std::string out;
    std::size_t at = 0;
    while (at < format.size()) {
        const std::size_t open = format.find('{', at);
        const std::size_t close = open == std::string::npos ? open : format.find('}', open);
        // Reached with no opening brace left or with one that is never closed; the rest is copied
        // as it stands and the scan ends.
        if (close == std::string::npos) {
            out += format.substr(at);
            break;
        }
        // For "Hold {x} now", open is 5 and close is 7: "Hold " is copied, the name is "x", and
        // the scan goes on at 8.
        out += format.substr(at, open - at);
        const std::string name = format.substr(open + 1, close - open - 1);
        bool found = false;
        for (int a = 0; a < B::kActionCount && !found; ++a)
            if (name == B::defaults(static_cast<B::Action>(a)).id) {
                out += keys.prompt(static_cast<B::Action>(a));
                found = true;
            }
        if (!found) out += format.substr(open, close - open + 1);
        at = close + 1;
    }
    return out;
}

void KeyPrompt::onEnable() {
    auto* text = gameObject().getComponent<engine::Text>();
    if (!text) return;
    const bool chinook = engine().prefs().getInt(keys::Mode, 0) == 1;
    text->text = fill(engine(), chinook ? chinookText : groundText);
}

}  // namespace game
