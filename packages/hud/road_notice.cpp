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
    std::string notice;
    if (const auto* edge = engine().findObjectOfType<vehicles::WorldEdge>(); edge && edge->warning())
        notice = kEdgeText;
    else if (const auto* reset = engine().findObjectOfType<minimap::VehicleReset>(); reset && reset->stuckHint())
        notice = reset->hintText();
    showPanel(panel, !notice.empty());
    if (engine::Text* t = noticeText.get(); t && !notice.empty() && t->text != notice) t->text = notice;
}

}  // namespace hud
