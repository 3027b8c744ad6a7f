#include "game/services/analytics.h"

#include "engine/core/engine.h"

namespace game {

void Analytics::progression(engine::Engine& e, ProgressionStatus status, std::string_view name,
                            std::string_view name2) {
    static constexpr const char* kStatus[] = {"start", "complete", "fail"};
    e.service<Analytics>().events_.push_back({"progression", kStatus[static_cast<int>(status)],
                                              std::string(name), std::string(name2)});
}

void Analytics::named(engine::Engine& e, std::string_view name, std::string_view param,
                      int value) {
    e.service<Analytics>().events_.push_back(
        {"named", "", std::string(name), "", std::string(param), value});
}

void Analytics::design(engine::Engine& e, std::string_view name) {
    e.service<Analytics>().events_.push_back({"design", "", std::string(name)});
}

}  // namespace game
