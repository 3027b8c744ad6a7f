/*
 * Holds the current control mode, accepts only indexes 0 to 2, and tells listeners about real
 * changes.
 */
#include "packages/vehicles/mobile_controller.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"

namespace vehicles {

bool MobileController::setMode(int index) {
    if (index < 0 || index > 2) return false;
    const auto m = static_cast<MobileControllerMode>(index);
    // Setting the same mode again succeeds without raising the event.
    if (m == mode_) return true;
    mode_ = m;
    changed.raise(m);
    return true;
}

void MobileController::loadStored() {
    setMode(engine().prefs().getInt(kStoredKey, static_cast<int>(mode_)));
}

}  // namespace vehicles
