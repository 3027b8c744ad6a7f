/*
 * Advances a caller's counter and clears its flag at the end.
 */
#include "game/presentation/percent_counter.h"

#include <string>

#include "engine/ui/graphics.h"

namespace game {

void stepPercentCounter(int& currentPercentage, bool& isLoading,
                        const engine::Ref<engine::Text>& percentageText) {
    if (!isLoading) return;
    // Steps before showing: 99 becomes 100 and is shown, then 101 only clears the flag.
    currentPercentage += 1;
    if (currentPercentage <= 100) {
        if (engine::Text* t = percentageText.get()) t->text = std::to_string(currentPercentage) + "%";
    } else {
        isLoading = false;
    }
}

}  // namespace game
