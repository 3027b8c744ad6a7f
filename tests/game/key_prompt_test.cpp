// Prompts name what is bound now, and leave what is no action as written.
#include "game/presentation/key_prompt.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/key_bindings.h"

namespace {

// The same format is filled before and after rebinding, so the two results differ only through the
// bind calls.
TEST(KeyPrompt, NamesTheBoundKeysAndButtons) {
    engine::Engine e;
    using B = engine::KeyBindings;
    auto& keys = e.service<B>();
    const std::string format = "Drive {drive.throttle}, brake {drive.brake}; {no.such} {unclosed";
    EXPECT_EQ(game::KeyPrompt::fill(e, format), "Drive W / Up, brake S / Down; {no.such} {unclosed");
    keys.bind(B::DriveThrottle, B::Key1, "I");
    // An emptied slot drops out of the prompt without leaving a separator, hence "I / RB"; with
    // both brake keys emptied the prompt says "unbound".
    keys.bind(B::DriveThrottle, B::Key2, B::kNone);
    keys.bind(B::DriveThrottle, B::Pad, "RB");
    keys.bind(B::DriveBrake, B::Key1, B::kNone);
    keys.bind(B::DriveBrake, B::Key2, B::kNone);
    EXPECT_EQ(game::KeyPrompt::fill(e, format), "Drive I / RB, brake unbound; {no.such} {unclosed");
}

}  // namespace
