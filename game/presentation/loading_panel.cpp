/*
 * Keeps the count and the flag, and lends both by reference to stepPercentCounter each frame; that
 * helper clears the flag when the count is over.
 */
#include "game/presentation/loading_panel.h"

#include "engine/core/object.h"
#include "engine/ui/graphics.h"
#include "game/presentation/percent_counter.h"

namespace game {

void LoadingPanel::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, percentageText);
    CP_FIELD(v, currentPercentage);
    CP_FIELD(v, isLoading);
}

void LoadingPanel::start() {
    isLoading = true;
}

void LoadingPanel::update() {
    stepPercentCounter(currentPercentage, isLoading, percentageText);
}

void LoadingPanel::StartLoading() {
    isLoading = true;
}

}  // namespace game
