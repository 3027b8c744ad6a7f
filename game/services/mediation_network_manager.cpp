/*
 * Initialises the ad network as soon as the behaviour awakes and logs the adapter states it
 * reports. The network's callback only posts to the executor, taking the status by value because
 * the reference ends with the callback.
 */
#include "game/services/mediation_network_manager.h"

#include "engine/core/engine.h"
#include "packages/ads/ad_network.h"

namespace game {

void MediationNetworkManager::awake() {
    ads::AdNetwork& network = engine().service<ads::AdNetwork>();
    ads::MainThreadExecutor* executor = &network.executor();
    engine::Engine* e = &engine();
    network.Initialize([executor, e](const ads::InitializationStatus& status) {
        // The engine log is the main thread's.
        executor->post([e, status] {
            // A state other than these two logs nothing.
            for (const auto& [name, adapter] : status.adapterStatusMap) {
                if (adapter.initializationState == ads::AdapterState::NotReady)
                    e->log().info("Adapter: " + name + " not ready.");
                else if (adapter.initializationState == ads::AdapterState::Ready)
                    e->log().info("Adapter: " + name + " is initialized.");
            }
        });
    });
}

}  // namespace game
