#pragma once
// The consent dialog: the terms of service and the privacy policy, each a link opened in the
// browser, and an accept button. The dialog is its own overlay surface, drawn and hit above
// every other surface of the game, and reports its closing exactly once.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Engine;
}  // namespace engine

namespace consent {

class TermsDialog : public engine::Behaviour {
  public:
    // Above the UI root, the play screens, the ad overlays and the cutscene panels.
    static constexpr int kSortOrder = 30000;

    std::string termsOfServiceLink;
    std::string privacyPolicyLink;

    void reflect(engine::FieldVisitor& v) override;

    TermsDialog& setTermsOfServiceLink(std::string address);
    TermsDialog& setPrivacyPolicyLink(std::string address);

    // Bound to the dialog's controls.
    void OpenTermsOfService();
    void OpenPrivacyPolicy();
    // Closes the dialog: removes it and calls the closed callback, the first time only.
    void AcceptTerms();

    bool shown() const { return shown_; }
    bool closed() const { return closed_; }

  private:
    friend void show(TermsDialog& dialog, std::function<void()> onClosed);
    std::function<void()> onClosed_;
    bool shown_ = false;
    bool closed_ = false;
};

// A new terms-of-service dialog: a top-level object, hidden until shown.
TermsDialog& createTermsOfServiceDialog(engine::Engine& engine);
// Shows `dialog`; `onClosed` runs once, when the player has accepted.
void show(TermsDialog& dialog, std::function<void()> onClosed);

}  // namespace consent
