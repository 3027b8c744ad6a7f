// Angles the short way round: the turn between two headings, and a camera's damped follow of a
// heading across north.
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace {

TEST(CoreAngles, WrapTakesTheShortWayRound) {
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{0, 0}, Case{190, -170}, Case{-190, 170}, Case{540, -180}, Case{180, -180},
                         Case{-180, -180}, Case{359.5f, -0.5f}, Case{-720.25f, -0.25f}})
        EXPECT_NEAR(engine::wrapDegrees(c.in), c.out, 1e-4f) << c.in;
}

// From either side of north the follow turns through north, never the long way, and settles
// on the heading it was given (as written, not wrapped).
TEST(CoreAngles, DampedFollowCrossesNorthTheShortWay) {
    struct Case {
        float from, to;
    };
    for (const Case c : {Case{350, 10}, Case{10, 350}, Case{-170, 170}, Case{90, 90}}) {
        float angle = c.from, velocity = 0;
        const float turn = engine::wrapDegrees(c.to - c.from);
        for (int frame = 0; frame < 200; ++frame) {
            angle = engine::smoothDampAngle(angle, c.to, velocity, 0.3f, 1.f / 60);
            // Never further round than the short turn, never back past the start.
            EXPECT_LE(std::abs(angle - c.from), std::abs(turn) + 1e-3f) << c.from << " to " << c.to;
        }
        EXPECT_NEAR(engine::wrapDegrees(angle - c.to), 0.f, 1e-2f) << c.from << " to " << c.to;
    }
}

}  // namespace
