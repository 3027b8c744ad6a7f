#include "game/services/policy_manager.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "game/build_settings.h"
#include "packages/consent/terms_dialog.h"

namespace game {

const std::string PolicyManager::termsOfServiceAddress = build::kTermsPageAddress;
const std::string PolicyManager::privacyPolicyAddress = build::kPrivacyPageAddress;

namespace {
constexpr int kGameScene = 1;
}

void PolicyManager::start() {
    engine::Engine& e = engine();
    e.setTimeScale(0);
    if (e.prefs().getInt(policyKey, 0) == 1) {
        e.loadScene(kGameScene);
        e.setTimeScale(1);
        return;
    }
    consent::TermsDialog& dialog = consent::createTermsOfServiceDialog(e)
                                       .setTermsOfServiceLink(termsOfServiceAddress)
                                       .setPrivacyPolicyLink(privacyPolicyAddress);
    // The dialog may outlive this behaviour in odd cases (a scene load from elsewhere): check first.
    engine::Ref<PolicyManager> self(this);
    consent::show(dialog, [self] {
        if (PolicyManager* p = self.get()) p->onMenuClosed();
    });
}

void PolicyManager::onMenuClosed() {
    engine::Engine& e = engine();
    // Plain 1, not the configured game speed: the boot of the game scene applies that.
    e.setTimeScale(1);
    e.log().warning("Policy Accepted");
    e.prefs().setInt(policyKey, 1);
    e.loadScene(kGameScene);
}

}  // namespace game
