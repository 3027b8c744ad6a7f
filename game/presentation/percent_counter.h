#pragma once
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

// The frame counter of the loading labels: one step a frame while loading; the label reads
// the number and "%" up to 100, and the step past 100 stops the count.
void stepPercentCounter(int& currentPercentage, bool& isLoading,
                        const engine::Ref<engine::Text>& percentageText);

}  // namespace game
