#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace analytics {

// One event as its line in the events file. Names come from content: bad text never stops
// the game, it is replaced.
inline std::string jsonLine(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace analytics
