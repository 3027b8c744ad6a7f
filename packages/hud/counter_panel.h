#pragma once
// A counter of the HUD (badges, rings) that shows only where it means something: while zones of
// its kind stand in the level (found by tag), while a helicopter flies (rings are flown through),
// or once its label counts above zero. The label itself is written by the game; this only reads it.
// An optional second label shows the count with its total ("3/6"): what was counted and the
// zones of its kind still standing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace hud {

class CounterPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> panel;  // the counter's icon and label
    engine::Ref<engine::Text> count;        // the number the game writes
    engine::Ref<engine::Text> total;        // optional: "count/total", written here
    std::string zoneTag;                    // shown while an active object carries this tag
    bool whileFlying = false;               // shown while a helicopter is the player's vehicle
    float searchInterval = 0.5f;            // real seconds between looks for tagged zones

    void reflect(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The label reads a whole number above zero.
    static bool countsAboveZero(const std::string& text);
    // The whole number above zero a label reads, else 0.
    static int countOf(const std::string& text);
    // "3/6"; never a total below the count.
    static std::string withTotal(int counted, int total);

  private:
    bool zonesStand() const;
    void search();
    void showTotal();
    bool flying() const;
    double untilSearch_ = 0;
    bool zones_ = false;
    int total_ = 0;
};

}  // namespace hud
