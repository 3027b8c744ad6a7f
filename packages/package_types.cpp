/*
 * Gathers the packages' type registration in one call by passing the same registry to each package
 * in turn. A further package needs both its header and its call added here, or this function
 * leaves its types unregistered.
 */
#include "packages/package_types.h"

#include "packages/ads/ads_types.h"
#include "packages/consent/consent_types.h"
#include "packages/daily_reward/daily_reward_types.h"
#include "packages/helicopter/helicopter_types.h"
#include "packages/hud/hud_types.h"
#include "packages/minimap/minimap_types.h"
#include "packages/motorcycle/motorcycle_types.h"
#include "packages/slide_in/slide_in_types.h"
#include "packages/vehicles/vehicles_types.h"

namespace packages {

void registerPackageTypes(engine::TypeRegistry& t) {
    ads::registerTypes(t);
    consent::registerTypes(t);
    daily_reward::registerTypes(t);
    helicopter::registerTypes(t);
    hud::registerTypes(t);
    minimap::registerTypes(t);
    motorcycle::registerTypes(t);
    slide_in::registerTypes(t);
    vehicles::registerTypes(t);
}

}  // namespace packages
