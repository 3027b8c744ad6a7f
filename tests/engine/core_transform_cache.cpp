// Cached world poses: every read after any change up the chain equals a walk of the chain done
// afresh, whatever moved, re-parented, slept, was copied or destroyed in between.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

// The world pose walked from the root with the same arithmetic as the cache, so the two agree
// bit for bit and any stale value shows.
Mat4 walkedMatrix(const GameObject& o) {
    const Mat4 local = o.transform().localMatrix();
    return o.parent() ? walkedMatrix(*o.parent()) * local : local;
}
Vec3 walkedPosition(const GameObject& o) {
    const Vec3 p = o.transform().localPosition();
    return o.parent() ? Vec3(walkedMatrix(*o.parent()) * Vec4(p, 1.f)) : p;
}
Quat walkedRotation(const GameObject& o) {
    const Quat q = o.transform().localRotation();
    return o.parent() ? glm::normalize(walkedRotation(*o.parent()) * q) : q;
}
Vec3 walkedScale(const GameObject& o) {
    const Vec3 s = o.transform().localScale();
    return o.parent() ? walkedScale(*o.parent()) * s : s;
}

::testing::AssertionResult fresh(const GameObject& o) {
    const auto& t = o.transform();
    if (t.position() != walkedPosition(o))
        return ::testing::AssertionFailure() << o.name() << ": stale position";
    if (t.rotation() != walkedRotation(o))
        return ::testing::AssertionFailure() << o.name() << ": stale rotation";
    if (t.lossyScale() != walkedScale(o)) return ::testing::AssertionFailure() << o.name() << ": stale scale";
    if (t.worldMatrix() != walkedMatrix(o))
        return ::testing::AssertionFailure() << o.name() << ": stale matrix";
    return ::testing::AssertionSuccess();
}

// Every way of moving an object, applied to an ancestor after its descendants were read.
struct Move {
    const char* name;
    std::function<void(engine::Transform&)> apply;
};

class CacheMoves : public ::testing::TestWithParam<Move> {};

TEST_P(CacheMoves, AParentMovedAfterItsChildrenWereReadMovesThem) {
    Engine e;
    GameObject& root = e.createObject("Root");
    root.transform().setPosition({1, 2, 3});
    GameObject& mid = e.createObject("Mid", &root);
    mid.transform().setLocalPosition({0, 0, 2});
    mid.transform().setLocalEulerAngles({10, 20, 30});
    GameObject& leaf = e.createObject("Leaf", &mid);
    leaf.transform().setLocalPosition({1, 0, 0});
    GameObject& sibling = e.createObject("Sibling", &root);
    for (GameObject* o : {&root, &mid, &leaf, &sibling}) ASSERT_TRUE(fresh(*o));

    const Vec3 before = leaf.transform().position();
    const Vec3 siblingBefore = sibling.transform().position();
    GetParam().apply(mid.transform());
    EXPECT_NE(leaf.transform().position(), before);
    EXPECT_EQ(sibling.transform().position(), siblingBefore);
    for (GameObject* o : {&root, &mid, &leaf, &sibling}) EXPECT_TRUE(fresh(*o));
    // Once more from the top, with the middle read in between.
    GetParam().apply(root.transform());
    for (GameObject* o : {&root, &mid, &leaf, &sibling}) EXPECT_TRUE(fresh(*o));
}

using engine::Transform;
const Move kMoves[] = {
    {"LocalPosition", [](Transform& tr) { tr.setLocalPosition(tr.localPosition() + Vec3(0, 1, 0)); }},
    {"LocalRotation",
     [](Transform& tr) {
         tr.setLocalRotation(engine::quatFromEuler({0, 45, 0}));
     }},
    {"LocalEuler",
     [](Transform& tr) {
         tr.setLocalEulerAngles({5, 0, 60});
     }},
    {"LocalScale",
     [](Transform& tr) {
         tr.setLocalScale({2, 3, 0.5f});
     }},
    {"Position",
     [](Transform& tr) {
         tr.setPosition({-4, 0, 9});
     }},
    {"Rotation",
     [](Transform& tr) {
         tr.setRotation(engine::quatFromEuler({0, -90, 0}));
     }},
    {"Euler",
     [](Transform& tr) {
         tr.setEulerAngles({0, 0, 45});
     }},
    {"Translate",
     [](Transform& tr) {
         tr.translate({0.5f, 0, 0});
     }},
    {"Rotate",
     [](Transform& tr) {
         tr.rotate({0, 1, 0}, 30.f);
     }},
};

std::string moveName(const ::testing::TestParamInfo<Move>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(Transform, CacheMoves, ::testing::ValuesIn(kMoves), moveName);

TEST(CoreTransformCache, ReparentingFollowsTheNewParentAndNotTheOld) {
    Engine e;
    GameObject& from = e.createObject("From");
    from.transform().setPosition({5, 0, 0});
    GameObject& to = e.createObject("To");
    to.transform().setPosition({0, 0, 10});
    to.transform().setEulerAngles({0, 90, 0});
    to.transform().setLocalScale({2, 1, 4});
    GameObject& kept = e.createObject("Kept", &from);
    kept.transform().setLocalPosition({1, 0, 0});
    GameObject& keptChild = e.createObject("KeptChild", &kept);
    keptChild.transform().setLocalPosition({0, 1, 0});
    GameObject& local = e.createObject("Local", &from);
    local.transform().setLocalPosition({1, 0, 0});
    GameObject& localChild = e.createObject("LocalChild", &local);
    localChild.transform().setLocalPosition({0, 1, 0});
    const Vec3 keptAt = kept.transform().position();
    const Vec3 keptChildAt = keptChild.transform().position();
    const Vec3 localChildAt = localChild.transform().position();

    kept.setParent(&to, true);  // world pose kept, the subtree with it
    EXPECT_NEAR(glm::distance(kept.transform().position(), keptAt), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(keptChild.transform().position(), keptChildAt), 0.f, 1e-5f);
    local.setParent(&to, false);  // local values kept: the subtree jumps with the new parent
    EXPECT_NE(localChild.transform().position(), localChildAt);
    for (GameObject* o : {&kept, &keptChild, &local, &localChild}) EXPECT_TRUE(fresh(*o));

    from.transform().setPosition({50, 0, 0});  // the old parent no longer carries them
    EXPECT_NEAR(glm::distance(keptChild.transform().position(), keptChildAt), 0.f, 1e-5f);
    to.transform().setPosition({0, 7, 10});
    for (GameObject* o : {&kept, &keptChild, &local, &localChild}) EXPECT_TRUE(fresh(*o));

    keptChild.setParent(nullptr, false);  // to the top: local values become world values
    EXPECT_EQ(keptChild.transform().position(), Vec3(0, 1, 0));
    EXPECT_TRUE(fresh(keptChild));
}

TEST(CoreTransformCache, AnInactiveSubtreeMovedWhileAsleepReadsTheNewPoseWhenBack) {
    Engine e;
    GameObject& root = e.createObject("Root");
    GameObject& group = e.createObject("Group", &root);
    GameObject& leaf = e.createObject("Leaf", &group);
    leaf.transform().setLocalPosition({0, 0, 1});
    ASSERT_TRUE(fresh(leaf));

    group.setActive(false);
    root.transform().setPosition({3, 0, 0});
    EXPECT_TRUE(fresh(leaf));  // read while inactive
    root.transform().setEulerAngles({0, 90, 0});
    e.step(1.0 / 60.0);
    group.setActive(true);
    EXPECT_TRUE(fresh(leaf));
    EXPECT_NEAR(glm::distance(leaf.transform().position(), Vec3(4, 0, 0)), 0.f, 1e-5f);
}

TEST(CoreTransformCache, ManyLevelsDeepStayExactFromTopMiddleAndBottom) {
    Engine e;
    std::vector<GameObject*> chain{&e.createObject("L0")};
    for (int i = 1; i < 300; ++i) {
        GameObject& o = e.createObject("L" + std::to_string(i), chain.back());
        o.transform().setLocalPosition({0, 0.1f, 1});
        o.transform().setLocalEulerAngles({0, 3, 1});
        chain.push_back(&o);
    }
    GameObject& leaf = *chain.back();
    ASSERT_TRUE(fresh(leaf));
    chain.front()->transform().setPosition({100, 0, 0});
    EXPECT_TRUE(fresh(leaf));
    chain[150]->transform().setLocalScale(Vec3(2));
    EXPECT_TRUE(fresh(*chain[149]));
    EXPECT_TRUE(fresh(leaf));
    // A world write at the bottom lands where asked, within float rounding through 300 parents.
    leaf.transform().setPosition({1, 2, 3});
    EXPECT_NEAR(glm::distance(leaf.transform().position(), Vec3(1, 2, 3)), 0.f, 1e-2f);
    EXPECT_TRUE(fresh(leaf));
    for (GameObject* o : chain) ASSERT_TRUE(fresh(*o)) << o->name();
}

TEST(CoreTransformCache, TheWorldVersionChangesWithTheWorldPoseAndOnlyThen) {
    Engine e;
    GameObject& root = e.createObject("Root");
    GameObject& child = e.createObject("Child", &root);
    GameObject& other = e.createObject("Other");
    const auto v = child.transform().worldVersion();
    (void)child.transform().position();
    e.step(1.0 / 60.0);
    EXPECT_EQ(child.transform().worldVersion(), v);  // reads and frames are no change
    other.transform().setPosition({1, 0, 0});
    EXPECT_EQ(child.transform().worldVersion(), v);
    // Two moves of the parent with no read between still tell the first reading apart.
    root.transform().setPosition({1, 0, 0});
    root.transform().setPosition({2, 0, 0});
    const auto moved = child.transform().worldVersion();
    EXPECT_NE(moved, v);
    root.transform().setPosition({3, 0, 0});
    EXPECT_NE(child.transform().worldVersion(), moved);
}

TEST(CoreTransformCache, CopiesOfATemplateTakeItsLocalPoseUnderTheirOwnParent) {
    Engine e;
    auto proto = std::make_shared<GameObject>("Proto");
    auto part = std::make_shared<GameObject>("Part");
    part->setParent(proto.get(), false);
    part->transform().setLocalPosition({0, 0, 2});
    proto->transform().setPosition({9, 9, 9});
    ASSERT_TRUE(fresh(*part));  // the prototype's cache is warm before it is copied
    engine::Template tpl("test/proto.json", {proto, part});

    GameObject& holder = e.createObject("Holder");
    holder.transform().setPosition({0, 5, 0});
    GameObject& copy = e.instantiate(tpl, &holder);
    GameObject& copyPart = *copy.findChild("Part");
    EXPECT_TRUE(fresh(copyPart));
    EXPECT_NEAR(glm::distance(copyPart.transform().position(), Vec3(9, 14, 11)), 0.f, 1e-5f);

    proto->transform().setPosition({0, 0, 0});  // the prototype moving moves no copy
    holder.transform().setPosition({0, 6, 0});
    EXPECT_NEAR(glm::distance(copyPart.transform().position(), Vec3(9, 15, 11)), 0.f, 1e-5f);
    EXPECT_TRUE(fresh(*part));
}

TEST(CoreTransformCache, ADestroyedParentCarriesItsChildrenUntilTheSweepAndNotAfter) {
    Engine e;
    GameObject& parent = e.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    GameObject& child = e.createObject("Child", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    const std::shared_ptr<GameObject> held = child.sharedSelf();
    ASSERT_TRUE(fresh(child));

    e.destroy(parent);
    parent.transform().setPosition({20, 0, 0});  // still usable until the end of the frame
    EXPECT_TRUE(fresh(child));
    e.step(1.0 / 60.0);
    // Outlived the sweep through a shared pointer: detached, so its world pose is its local one.
    ASSERT_EQ(held->parent(), nullptr);
    EXPECT_EQ(held->transform().position(), Vec3(1, 0, 0));
    EXPECT_TRUE(fresh(*held));
}

}  // namespace
