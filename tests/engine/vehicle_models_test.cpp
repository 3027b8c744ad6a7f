// The committed vehicle models keep the conventions the vehicle code relies on: named parts,
// wheels at their hubs touching the ground, a dark siren at rest, dimensions on record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/builtin_types.h"
#include "engine/content/content.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

// Walks the entries of the dimensions record, loads the template named after each one and compares
// its objects with the recorded numbers. The kind of an entry picks the part names to look for;
// each part must carry a mesh and sit at its recorded height. Wheels are also measured against
// their radius, and the sirens must be dark. A failed ASSERT ends the whole test, so the models
// after it go unchecked.
TEST(VehicleModels, EveryModelHasItsPartsAtRestAndOnRecord) {
    Engine e({CP_CONTENT_DIR, {}});
    registerBuiltinTypes(e);
    std::ifstream in(std::filesystem::path(CP_CONTENT_DIR) / "models/dimensions.json");
    // A file that cannot be opened gives the parser empty input, and it throws, which fails the
    // test.
    const auto dims = nlohmann::json::parse(in);
    // Also keeps an empty record from passing, since the loop below would then check nothing.
    // Adding or removing a model means changing this number.
    ASSERT_EQ(dims.size(), 18u);  // fourteen vehicles and the traffic's four civilian cars
    // Keyed by the record's kind, not by the model's name.
    const std::map<std::string, std::vector<std::string>> parts = {
        {"car", {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
        {"truck", {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
        {"bike", {"WheelFront", "WheelRear"}},
        {"helicopter", {"RotorFront", "RotorRear"}},
    };
    for (const auto& [name, d] : dims.items()) {
        SCOPED_TRACE(name);
        std::string error;
        auto t = e.content().loadTemplate("templates/vehicles/models/" + name + ".json", error);
        ASSERT_TRUE(t) << error;
        const GameObject& root = t->root();
        const auto* body = root.findChild("Body");
        ASSERT_TRUE(body && body->getComponent<MeshRenderer>() &&
                    body->getComponent<MeshRenderer>()->model());
        // Resting on the ground, forward along +Z: longer than wide.
        const Bounds b = body->getComponent<MeshRenderer>()->model()->bounds;
        EXPECT_GT(b.extents.z, b.extents.x);

        // A copy, because the next step may extend it for this one model. A kind missing from the
        // table makes at throw.
        std::vector<std::string> want = parts.at(d["kind"]);
        // One recorded WheelRL2 asks for both wheels of the second rear pair, so a truck goes from
        // four wanted parts to six.
        if (d.contains("wheels") && d["wheels"].contains("WheelRL2"))
            want.insert(want.end(), {"WheelRL2", "WheelRR2"});
        for (const auto& part : want) {
            const GameObject* o = root.findChild(part);
            ASSERT_TRUE(o) << part;
            ASSERT_TRUE(o->getComponent<MeshRenderer>()) << part;
            // Asked with contains first, because operator[] on a const json object requires the
            // key to exist.
            const auto& rec = d.contains("wheels") ? d["wheels"] : d["rotors"];
            ASSERT_TRUE(rec.contains(part)) << part;
            const Vec3 at = o->transform().localPosition();
            EXPECT_NEAR(at.y, rec[part]["position"][1].get<float>(), 1e-4f) << part;
            if (d["kind"] != "helicopter") {
                // The hub is the origin and the tyre touches the ground.
                const float radius = rec[part]["radius"];
                // The ground is at height zero: a wheel of radius 0.4 needs its hub at 0.4. Its
                // mesh must then have a vertical half-size of 0.4, so that the tyre neither floats
                // nor sinks.
                EXPECT_NEAR(at.y, radius, 1e-4f) << part;
                EXPECT_NEAR(o->getComponent<MeshRenderer>()->model()->bounds.extents.y, radius, 1e-3f)
                    << part;
            }
        }
        for (const char* siren : {"SirenRed", "SirenBlue"}) {
            const GameObject* o = root.findChild(siren);
            // These models must have no siren at all; the continue also keeps the null object from
            // the checks below.
            if (name == "protocol" || name == "helicopter" || name.starts_with("civilian_")) {
                EXPECT_FALSE(o) << siren;
                continue;
            }
            ASSERT_TRUE(o) << siren;
            const auto* light = o->getComponent<Light>();
            const auto* lens = o->getComponent<MeshRenderer>();
            ASSERT_TRUE(light && lens) << siren;
            EXPECT_EQ(light->type(), LightType::Point);
            // Compared exactly, since a siren at rest has to be fully off: no light cast and no
            // glow on the lens.
            EXPECT_EQ(light->intensity(), 0.f);
            EXPECT_EQ(Vec3(lens->emission()), Vec3(0.f));
        }
    }
    // The flatbed alone must also have its bed on record.
    ASSERT_TRUE(dims["truck_flatbed"].contains("bed"));
}
