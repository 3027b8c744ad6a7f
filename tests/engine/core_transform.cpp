// Transforms: local and world pose, Euler degrees, scale, re-parenting, sibling order.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec3;

::testing::AssertionResult near(Vec3 got, Vec3 want, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(got, want, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// Euler degrees (x pitch, y heading, z roll) turn the axes as the game expects: roll first, then
// pitch, then heading; heading 90 turns +Z to +X.
struct EulerCase {
    Vec3 euler;
    Vec3 forward;  // where +Z ends up
    Vec3 up;       // where +Y ends up
};

class CoreEuler : public ::testing::TestWithParam<EulerCase> {};

TEST_P(CoreEuler, AxesTurnAndAnglesReadBack) {
    Engine e;
    GameObject& o = e.createObject();
    o.transform().setEulerAngles(GetParam().euler);
    EXPECT_TRUE(near(o.transform().forward(), GetParam().forward));
    EXPECT_TRUE(near(o.transform().up(), GetParam().up));
    // Read back as angles in [0, 360) that give the same rotation.
    GameObject& again = e.createObject();
    again.transform().setEulerAngles(o.transform().eulerAngles());
    EXPECT_TRUE(near(again.transform().forward(), GetParam().forward));
    EXPECT_TRUE(near(again.transform().up(), GetParam().up));
    const Vec3 a = o.transform().eulerAngles();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(a[i] >= 0.f && a[i] < 360.f) << a[i];
}

INSTANTIATE_TEST_SUITE_P(
    Angles, CoreEuler,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // heading right
                      EulerCase{{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},  // heading left, reads 270
                      EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // pitch 90: nose down
                      EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll 90: up to -X
                      // roll, then pitch, then heading: roll leaves +Z, pitch dips it, heading swings it
                      EulerCase{{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
                      EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
                      EulerCase{{30, 0, 90}, {0, -0.5f, 0.8660254f}, {-1, 0, 0}}));

TEST(CoreTransform, WorldPoseFollowsTheParentChain) {
    Engine e;
    GameObject& parent = e.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = e.createObject("Child", &parent);
    child.transform().setLocalPosition({0, 0, 1});  // one unit ahead of the parent, scaled by 2

    EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(near(child.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(near(child.transform().lossyScale(), {2, 2, 2}));
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.f, 1e-3f);

    child.transform().setPosition({10, 4, 0});
    EXPECT_TRUE(near(child.transform().localPosition(), {0, 2, 0}));
    child.transform().setEulerAngles({0, 180, 0});
    EXPECT_NEAR(child.transform().localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_TRUE(near(parent.transform().inverseTransformPoint(parent.transform().transformPoint({1, 2, 3})),
                     {1, 2, 3}));
}

TEST(CoreTransform, ReparentingKeepsWorldPoseOrLocalValues) {
    Engine e;
    GameObject& from = e.createObject("From");
    from.transform().setPosition({5, 0, 0});
    GameObject& to = e.createObject("To");
    to.transform().setPosition({0, 0, 10});
    to.transform().setEulerAngles({0, 90, 0});
    to.transform().setLocalScale({2, 1, 4});
    GameObject& kept = e.createObject("Kept", &from);
    kept.transform().setLocalPosition({1, 0, 0});
    GameObject& moved = e.createObject("Moved", &from);
    moved.transform().setLocalPosition({1, 0, 0});

    kept.setParent(&to, true);
    EXPECT_TRUE(near(kept.transform().position(), {6, 0, 0}));
    EXPECT_TRUE(near(kept.transform().forward(), {0, 0, 1}));
    EXPECT_TRUE(near(kept.transform().lossyScale(), {1, 1, 1}));

    moved.setParent(&to, false);
    EXPECT_TRUE(near(moved.transform().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(near(moved.transform().position(), {0, 0, 8}));  // +X of the parent is world -Z, scaled by 2

    kept.setParent(nullptr, true);
    EXPECT_TRUE(near(kept.transform().position(), {6, 0, 0}));
    EXPECT_EQ(kept.parent(), nullptr);
    EXPECT_TRUE(from.children().empty());

    to.setParent(&moved);  // a cycle is refused
    EXPECT_EQ(to.parent(), nullptr);
}

TEST(CoreTransform, SiblingIndexOrdersChildren) {
    Engine e;
    GameObject& p = e.createObject("P");
    GameObject& a = e.createObject("A", &p);
    GameObject& b = e.createObject("B", &p);
    GameObject& c = e.createObject("C", &p);
    using V = std::vector<GameObject*>;
    EXPECT_EQ(c.siblingIndex(), 2);
    c.setAsFirstSibling();
    EXPECT_EQ(p.children(), (V{&c, &a, &b}));
    c.setAsLastSibling();
    EXPECT_EQ(p.children(), (V{&a, &b, &c}));
    a.setSiblingIndex(1);
    EXPECT_EQ(p.children(), (V{&b, &a, &c}));
    a.setSiblingIndex(99);
    EXPECT_EQ(p.children(), (V{&b, &c, &a}));
    EXPECT_EQ(a.siblingIndex(), 2);
    b.setParent(nullptr);
    EXPECT_EQ(p.children(), (V{&c, &a}));
}

}  // namespace
