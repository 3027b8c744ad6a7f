#pragma once
// The game's one message for a template or record the configuration lacks.
#include <string>
#include <string_view>

namespace game {

// "<what> not found! Make sure you have set the blueprint correctly in the Global Editor".
inline std::string blueprintMissing(std::string_view what) {
    return std::string(what) +
           " not found! Make sure you have set the blueprint correctly in the Global Editor";
}

}  // namespace game
