/*
 * Runs the shared percent counter and sets application-wide display settings, which outlast this
 * object.
 */
#include "game/presentation/text_increament.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/graphics.h"
#include "game/presentation/percent_counter.h"

namespace game {

void TextIncreament::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, percentageText);
    CP_FIELD(v, currentPercentage);
    CP_FIELD(v, isLoading);
}

void TextIncreament::awake() {
    auto& app = engine().app();
    // A target of 45 becomes 30, and 120 becomes 60. The counter steps once a frame, so this also
    // sets its pace.
    app.setTargetFrameRate(app.targetFrameRate() < 60 ? 30 : 60);
    app.setSleepTimeout(-1);
}

void TextIncreament::start() {
    isLoading = true;
}

void TextIncreament::update() {
    stepPercentCounter(currentPercentage, isLoading, percentageText);
}

void TextIncreament::StartLoading() {
    isLoading = true;
}

}  // namespace game
