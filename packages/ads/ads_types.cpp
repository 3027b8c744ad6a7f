/*
 * Registers the ad behaviours and their operations under the names that the buttons' bindings use.
 */
#include "packages/ads/ads_types.h"

#include "engine/core/types.h"
#include "packages/ads/ad_views.h"

namespace ads {

void registerTypes(engine::TypeRegistry& t) {
    t.add<AdBannerStrip>("AdBannerStrip").op("Tap", &AdBannerStrip::Tap);
    t.add<AdFullScreen>("AdFullScreen").op("Close", &AdFullScreen::Close);
}

}  // namespace ads
