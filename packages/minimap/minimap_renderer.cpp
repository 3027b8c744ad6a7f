/*
 * Draws a map as a list of UI items: ground picture, traffic, route, targets, markers and the
 * player. Work is split in two: update() loads the picture and searches the scene at intervals,
 * storing references, while addItems() reads live positions through those references and projects
 * them to pixels. Both the view and the object drawn as the player come from window(). Items are
 * appended from the ground up, so their order in addItems() decides what covers what.
 */
#include "packages/minimap/minimap_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "packages/helicopter/ring.h"
#include "packages/minimap/route.h"
#include "packages/minimap/route_driver.h"
#include "packages/traffic/traffic_manager.h"
#include "packages/vehicles/vehicle_scene.h"

namespace minimap {

namespace {

constexpr float kPi = 3.14159265f;

// World (x, z) to screen pixels for one window: centre of the frame, pixels per metre and
// the turn that brings the window's heading up.
struct Projection {
    engine::Vec2 frameCentre{0.f};
    engine::Vec2 world{0.f};
    float k = 1;
    float cs = 1, sn = 0;  // of the screen rotation (clockwise, -heading)

    // The z difference is negated because screen y grows downwards. At k = 2 and no turn, a point
    // 10 m towards +z lands 20 pixels above the centre; with a heading of 90 degrees (cs 0, sn -1)
    // a point 10 m towards +x lands there instead.
    engine::Vec2 toScreen(float x, float z) const {
        const float dx = (x - world.x) * k, dy = -(z - world.y) * k;
        return frameCentre + engine::Vec2(dx * cs - dy * sn, dx * sn + dy * cs);
    }
};

engine::UiRect around(engine::Vec2 c, engine::Vec2 half) {
    return {c - half, c + half};
}

}  // namespace

void MinimapRenderer::reflect(engine::FieldVisitor& v) {
    ItemGraphic::reflect(v);
    CP_FIELD(v, cameraToShow);
    CP_FIELD(v, topView);
    CP_FIELD(v, worldMin);
    CP_FIELD(v, worldMax);
    CP_FIELD(v, arrow);
    CP_FIELD(v, marker);
    CP_FIELD(v, player);
    CP_FIELD(v, routeWidth);
    CP_FIELD(v, routeColour);
    CP_FIELD(v, targetColour);
    CP_FIELD(v, badgeColour);
    CP_FIELD(v, ringColour);
    CP_FIELD(v, escortColour);
    CP_FIELD(v, trafficColour);
    CP_FIELD(v, showTraffic);
    CP_FIELD(v, arrowSize);
    CP_FIELD(v, markerSize);
    CP_FIELD(v, defaultSize);
}

// The view comes from cameraToShow, else from a MinimapCamera on the player's vehicle, else from
// the vehicle itself at defaultSize. False means there is nothing to centre on. `who` can still be
// null on true, when a following camera is used with no vehicle, so the caller has to test it.
bool MinimapRenderer::window(MinimapCamera::Window& out, const engine::GameObject*& who) const {
    const engine::GameObject* vehicle = engine().service<vehicles::VehicleScene>().activePlayerVehicle();
    who = player.get();
    const MinimapCamera* cam = cameraToShow.get();
    if (!cam && vehicle) cam = vehicle->getComponent<MinimapCamera>();
    if (cam) {
        out = cam->window();
        // A camera that follows another marks the middle of the view, not the player, so the
        // vehicle is taken instead.
        if (!who) who = cam->follow ? vehicle : &cam->gameObject();
        return true;
    }
    if (!vehicle) return false;
    const engine::Vec3 q = vehicle->transform().position();
    out.centre = {q.x, q.z};
    out.halfHeight = defaultSize;
    out.heading = engine::headingOf(vehicle->transform().rotation());
    if (!who) who = vehicle;
    return true;
}

// A timer at zero makes the next update() search at once instead of waiting out the interval.
void MinimapRenderer::onEnable() {
    // Shown again (the big map opens): what it found before may be gone or out of date.
    lookup_ = 0;
}

void MinimapRenderer::update() {
    if (loaded_ != topView) {
        // Noted before loading, so a picture that fails to load is logged once and not tried again
        // until topView changes.
        loaded_ = topView;
        picture_.reset();
        std::string error;
        if (!topView.empty()) picture_ = engine().content().loadAs<engine::Sprite>(topView, error);
        if (!topView.empty() && !picture_) engine().log().error("MinimapRenderer: " + error);
    }
    // Unscaled time keeps the searches going while the time scale is 0. They run about twice a
    // second.
    lookup_ -= static_cast<float>(engine().time().unscaledDeltaTime);
    if (lookup_ > 0) return;
    lookup_ = 0.5f;
    badges_.clear();
    rings_.clear();
    targets_.clear();
    escorts_.clear();
    routes_.clear();
    // Routes are not filtered by state here: addItems() asks active() on each draw, so a listed
    // route that starts or ends shows without waiting for the next search.
    for (Route* r : engine().findObjectsOfType<Route>(true)) routes_.emplace_back(r);
    for (engine::GameObject* o : engine().findAllWithTag("Badge"))
        if (o->activeInHierarchy()) badges_.emplace_back(o);
    for (helicopter::Ring* r : engine().findObjectsOfType<helicopter::Ring>())
        rings_.emplace_back(&r->gameObject());
    for (engine::GameObject* o : engine().findAllWithTag("Levelcomplete"))
        if (o->activeInHierarchy()) targets_.emplace_back(o);
    for (RouteDriver* d : engine().findObjectsOfType<RouteDriver>()) escorts_.emplace_back(&d->gameObject());
    traffic_ = engine::Ref<traffic::TrafficManager>(
        showTraffic ? engine().findObjectOfType<traffic::TrafficManager>() : nullptr);
}

void MinimapRenderer::addItems(const engine::UiRect& rect, const engine::UiRect& clip, engine::Color tint,
                               std::vector<engine::UiDrawItem>& out) const {
    MinimapCamera::Window w;
    const engine::GameObject* who = nullptr;
    // The empty test also keeps the height, and with it the scale below, above zero.
    if (rect.empty() || !window(w, who)) return;
    const engine::UiRect frame = rect.intersect(clip);
    if (frame.empty()) return;
    Projection p;
    // The projection uses the whole rect and not the clipped frame, so the map does not shift when
    // part of it is cut off.
    p.frameCentre = rect.center();
    p.world = w.centre;
    // Half the height in pixels over half the height in metres: 200 pixels and a halfHeight of 80
    // give 1.25 pixels per metre. The floor of 1 m prevents a division by zero.
    p.k = rect.height() / 2 / std::max(1.f, w.halfHeight);
    const float turn = -w.heading * kPi / 180.f;
    p.cs = std::cos(turn);
    p.sn = std::sin(turn);

    auto item = [&](engine::UiRect r, engine::Color c, const engine::Asset<engine::Sprite>& sprite,
                    float rot) {
        engine::UiDrawItem it;
        it.rect = r;
        it.clip = frame;
        // Only the tint's alpha is applied, so items fade with the graphic but keep their own
        // colours; the picture takes the full tint.
        it.color = c * engine::Color(1.f, 1.f, 1.f, tint.a);
        it.sprite = sprite.shared();
        it.rotation = rot;
        it.object = gameObject().name();
        out.push_back(std::move(it));
    };

    // The picture: a square big enough to cover the frame at any turn, cut from the top view
    // north up and turned as a whole.
    if (picture_ && worldMax.x > worldMin.x && worldMax.y > worldMin.y) {
        // The diagonal is the smallest square side that leaves no bare corner at any turn: a 200
        // by 200 frame needs about 283 pixels.
        const float side = std::hypot(rect.width(), rect.height());
        const float halfWorld = side / 2 / p.k;
        engine::UiDrawItem it;
        it.rect = around(p.frameCentre, engine::Vec2(side / 2));
        it.clip = frame;
        it.color = tint;
        it.sprite = picture_;
        const engine::Vec2 span = worldMax - worldMin;
        // The picture's top row is worldMax.y, so v runs against z. With a world from -500 to 500,
        // centre z 200 and halfWorld 100, v goes from 0.2 to 0.4.
        it.uv.min = {(w.centre.x - halfWorld - worldMin.x) / span.x,
                     (worldMax.y - (w.centre.y + halfWorld)) / span.y};
        it.uv.max = {(w.centre.x + halfWorld - worldMin.x) / span.x,
                     (worldMax.y - (w.centre.y - halfWorld)) / span.y};
        it.rotation = -w.heading;
        it.object = gameObject().name();
        out.push_back(std::move(it));
    } else {
        // With no picture, or with world bounds that span nothing, a flat colour fills the frame
        // as the ground.
        item(frame, engine::Color(0.2f, 0.35f, 0.5f, 1.f), {}, 0);
    }

    // The traffic under the route: small boxes turned by their heading.
    if (const traffic::TrafficManager* tm = traffic_.get(); tm && showTraffic) {
        const float reach = std::hypot(rect.width(), rect.height()) / 2 / p.k;
        // Boxes grow with the zoom but never fall below 10 by 6 pixels; at 1.25 pixels per metre
        // both minimums apply. The long side lies along x, hence the 90 degrees taken off below: a
        // car heading the window's way stands upright.
        const engine::Vec2 box(std::max(10.f, 4.6f * p.k) / 2, std::max(6.f, 2.f * p.k) / 2);
        for (const auto& car : tm->carsNear(engine::Vec3(w.centre.x, 0.f, w.centre.y), reach)) {
            const engine::Vec2 s = p.toScreen(car.position.x, car.position.z);
            if (frame.contains(s)) item(around(s, box), trafficColour, {}, car.heading - w.heading - 90.f);
        }
    }

    // The route: thin turned bars from point to point.
    const Route* route = nullptr;
    // The first active route in the list is the one drawn.
    for (const auto& r : routes_)
        if (const Route* candidate = r.get(); candidate && candidate->active()) {
            route = candidate;
            break;
        }
    if (route) {
        const RoutePath& path = route->path();
        const auto& pts = path.points();
        std::vector<engine::Vec2> line;
        // The line starts at the current progress, so the stretch already covered is not drawn.
        line.push_back([&] {
            const engine::Vec3 s = path.pointAt(path.progress());
            return p.toScreen(s.x, s.z);
        }());
        float along = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            along += glm::length(engine::Vec2(pts[i].x - pts[i - 1].x, pts[i].z - pts[i - 1].z));
            // Only points ahead are added, with 5 cm of slack against a near-duplicate of the
            // start. For points at 0, 50 and 120 m and a progress of 60, just the last one follows
            // the start.
            if (along > path.progress() + 0.05f) line.push_back(p.toScreen(pts[i].x, pts[i].z));
        }
        const float reach = std::hypot(rect.width(), rect.height());
        for (std::size_t i = 1; i < line.size(); ++i) {
            const engine::Vec2 a = line[i - 1], b = line[i];
            const engine::Vec2 mid = (a + b) * 0.5f, d = b - a;
            const float len = glm::length(d);
            // Skips bars under half a pixel, and those whose middle is too far out for any part to
            // reach the circle around the frame.
            if (len < 0.5f || glm::length(mid - p.frameCentre) > reach / 2 + len / 2) continue;
            // Each bar is routeWidth longer than its segment, half of it at either end, so
            // neighbouring bars overlap at corners instead of leaving gaps.
            item(around(mid, engine::Vec2((len + routeWidth) / 2, routeWidth / 2)), routeColour, {},
                 std::atan2(d.y, d.x) * 180.f / kPi);
        }
    }
    // The target, kept inside the frame so that its direction shows when it is farther.
    auto pinned = [&](engine::Vec3 t, engine::Color colour) {
        const float inset = markerSize * 0.7f;
        const engine::Vec2 c = frame.center();
        const engine::Vec2 half(std::max(0.f, frame.width() / 2 - inset),
                                std::max(0.f, frame.height() / 2 - inset));
        const engine::Vec2 d = p.toScreen(t.x, t.z) - c;
        // Shrinks the offset along its own direction until it fits. With half = (90, 90), an
        // offset of (180, 45) gives scale 2 and lands at (90, 22.5). The 1 leaves targets already
        // inside where they are, and stands in where a half size is 0.
        const float scale = std::max(
            {1.f, half.x > 0 ? std::abs(d.x) / half.x : 1.f, half.y > 0 ? std::abs(d.y) / half.y : 1.f});
        item(around(c + d / scale, engine::Vec2(inset)), colour, marker, 0);
    };
    // Every live, active object of `list` pinned in `colour`.
    auto pinAll = [&](const std::vector<engine::Ref<engine::GameObject>>& list, engine::Color colour) {
        for (const auto& ref : list)
            if (const engine::GameObject* o = ref.get(); o && o->activeInHierarchy())
                pinned(o->transform().position(), colour);
    };
    // An active route's destination replaces the tagged targets; if that route has no
    // destinationPoint, no target is drawn.
    if (route) {
        if (const engine::GameObject* t = route->destinationPoint.get())
            pinned(t->transform().position(), targetColour);
    } else {
        pinAll(targets_, targetColour);
    }

    // Unlike pinAll, this leaves out objects whose centre is outside the frame, so distant badges
    // do not crowd the border.
    auto markers = [&](const std::vector<engine::Ref<engine::GameObject>>& list, engine::Color c) {
        for (const auto& ref : list) {
            const engine::GameObject* o = ref.get();
            if (!o || !o->activeInHierarchy()) continue;
            const engine::Vec3 q = o->transform().position();
            const engine::Vec2 s = p.toScreen(q.x, q.z);
            if (!frame.contains(s)) continue;
            item(around(s, engine::Vec2(markerSize / 2)), c, marker, 0);
        }
    };
    markers(badges_, badgeColour);
    // Only the armed ring is out: it is where to fly, so it is pinned like a target.
    pinAll(rings_, ringColour);
    pinAll(escorts_, escortColour);

    // The player on top, turned by its heading relative to the window's.
    if (who) {
        // Read at draw time, so the arrow moves smoothly between searches. When the window turns
        // with the player the two headings cancel and the arrow points straight up.
        const engine::Vec3 q = who->transform().position();
        const float heading = engine::headingOf(who->transform().rotation());
        item(around(p.toScreen(q.x, q.z), engine::Vec2(arrowSize / 2)), engine::Color(1.f), arrow,
             heading - w.heading);
    }
}

}  // namespace minimap
