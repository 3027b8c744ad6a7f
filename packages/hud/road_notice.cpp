/*
 * Picks at most one notice per update and shows it in the panel, which is hidden when there is
 * none. The edge and reset objects are searched for until found, then kept by reference.
 */
#include "packages/hud/road_notice.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"
#include "packages/hud/hud_panel.h"
#include "packages/minimap/vehicle_reset.h"
#include "packages/vehicles/world_edge.h"

namespace hud {

void RoadNotice::reflect(engine::FieldVisitor& v) {
    CP_FIELD(v, panel);
    CP_FIELD(v, noticeText);
}

void RoadNotice::update() {
    if (!edge_.get())
        if (auto* found = engine().findObjectOfType<vehicles::WorldEdge>())
            edge_ = engine::Ref<vehicles::WorldEdge>(found);
    if (!reset_.get())
        if (auto* found = engine().findObjectOfType<minimap::VehicleReset>())
            reset_ = engine::Ref<minimap::VehicleReset>(found);
    std::string notice;
    // The edge warning wins: a stuck hint shows only while no edge warning stands.
    if (const auto* edge = edge_.get(); edge && edge->isActiveAndEnabled() && edge->warning())
        notice = kEdgeText;
    else if (const auto* reset = reset_.get(); reset && reset->isActiveAndEnabled() && reset->stuckHint())
        notice = reset->hintText();
    showPanel(panel, !notice.empty());
    // The label is written only when its words change, and keeps its old ones while hidden.
    if (engine::Text* t = noticeText.get(); t && !notice.empty() && t->text != notice) t->text = notice;
}

}  // namespace hud
