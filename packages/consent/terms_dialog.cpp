/*
 * Builds the consent dialog in code and runs it from first display to acceptance.
 * createTermsOfServiceDialog assembles a hidden tree of shade, panel, labels and buttons, and the
 * buttons call back into the TermsDialog on its root. The caller sets the links, then calls show,
 * which stores the callback and activates the root. AcceptTerms ends the sequence: it destroys the
 * tree and runs that callback. shown_ and closed_ guard the order, so a dialog can't be accepted
 * before it is shown, nor shown again once closed.
 */
#include "packages/consent/terms_dialog.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace consent {

namespace {

using engine::GameObject;
using engine::Vec2;

GameObject& element(engine::Engine& e, GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return o;
}

engine::Text& label(engine::Engine& e, GameObject& parent, const std::string& name, const std::string& text,
                    Vec2 centre, Vec2 size, int fontSize) {
    auto& t = element(e, parent, name, centre, size).addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = engine::TextAlign::MiddleCenter;
    // A caption is as large as its button, so it stays out of hit testing and leaves the tap to
    // the button's own image.
    t.raycastTarget = false;
    return t;
}

engine::Button& button(engine::Engine& e, GameObject& parent, GameObject& dialog, const std::string& name,
                       const std::string& caption, const std::string& op, Vec2 centre, Vec2 size,
                       engine::Color colour) {
    GameObject& o = element(e, parent, name, centre, size);
    o.addComponent<engine::Image>().color = colour;
    auto& b = o.addComponent<engine::Button>();
    engine::Binding binding;
    // The target is the dialog's root, which holds the TermsDialog component, not the button. The
    // method is named by text, so op must stay spelled like the method it runs, such as
    // AcceptTerms.
    binding.target = engine::Ref<GameObject>(&dialog);
    binding.className = "TermsDialog";
    binding.op = op;
    b.onClick.push_back(binding);
    label(e, o, "Text", caption, Vec2(0.f), size, 40).color = engine::Color(1.f);
    return b;
}

}  // namespace

// Only the two links are reflected; the callback and the shown and closed flags are not.
void TermsDialog::reflect(engine::FieldVisitor& v) {
    Behaviour::reflect(v);
    CP_FIELD(v, termsOfServiceLink);
    CP_FIELD(v, privacyPolicyLink);
}

TermsDialog& TermsDialog::setTermsOfServiceLink(std::string address) {
    termsOfServiceLink = std::move(address);
    return *this;
}

TermsDialog& TermsDialog::setPrivacyPolicyLink(std::string address) {
    privacyPolicyLink = std::move(address);
    return *this;
}

void TermsDialog::OpenTermsOfService() {
    // With no link set the button does nothing and the dialog stays open.
    if (!termsOfServiceLink.empty()) engine().app().openUrl(termsOfServiceLink);
}

void TermsDialog::OpenPrivacyPolicy() {
    if (!privacyPolicyLink.empty()) engine().app().openUrl(privacyPolicyLink);
}

void TermsDialog::AcceptTerms() {
    if (closed_ || !shown_) return;
    // Set before the callback runs, so a second accept, even one made from inside it, returns at
    // the check above.
    closed_ = true;
    engine().destroy(gameObject());
    // Taken out first: the callback may load another scene or drop this dialog.
    auto done = std::move(onClosed_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. No member
    // is touched after done runs, since the callback may end this object's life.
    onClosed_ = nullptr;
    if (done) done();
}

TermsDialog& createTermsOfServiceDialog(engine::Engine& e) {
    GameObject& root = e.createObject("TermsOfServiceDialog");
    // Hidden before anything is added; only show makes it active.
    root.setActive(false);
    root.addComponent<engine::RectTransform>();
    engine::makeInputSurface(root, TermsDialog::kSortOrder);
    auto& dialog = root.addComponent<TermsDialog>();

    // A full-screen shade that takes every touch, so nothing behind the dialog can be used.
    GameObject& shade = element(e, root, "Shade", Vec2(0.f), Vec2(0.f));
    shade.getComponent<engine::RectTransform>()->stretch();
    shade.addComponent<engine::Image>().color = engine::Color(0.f, 0.f, 0.f, 0.75f);

    GameObject& panel = element(e, root, "Panel", Vec2(0.f), Vec2(1100.f, 700.f));
    panel.addComponent<engine::Image>().color = engine::Color(0.95f, 0.95f, 0.97f, 1.f);
    label(e, panel, "Title", "Terms of Service and Privacy Policy", Vec2(0.f, 260.f), Vec2(1000.f, 90.f), 52)
        .color = engine::Color(0.08f, 0.1f, 0.2f, 1.f);
    label(e, panel, "Body",
          "Before you play, please read and accept our Terms of Service and our Privacy Policy.",
          Vec2(0.f, 130.f), Vec2(960.f, 140.f), 36)
        .color = engine::Color(0.15f, 0.15f, 0.2f, 1.f);
    const engine::Color link(0.16f, 0.38f, 0.75f, 1.f);
    // The two links sit side by side: centres 500 apart and widths of 440 leave a gap of 60.
    button(e, panel, root, "TermsLink", "Terms of Service", "OpenTermsOfService", Vec2(-250.f, -40.f),
           Vec2(440.f, 100.f), link);
    button(e, panel, root, "PrivacyLink", "Privacy Policy", "OpenPrivacyPolicy", Vec2(250.f, -40.f),
           Vec2(440.f, 100.f), link);
    // Keys and pads start on Accept: Return (or A) on a link would leave for the browser. The
    // dialog is a prompt, so the first Return or A already accepts.
    engine::Button& accept = button(e, panel, root, "Accept", "Accept", "AcceptTerms", Vec2(0.f, -220.f),
                                    Vec2(520.f, 130.f), engine::Color(0.13f, 0.6f, 0.3f, 1.f));
    accept.focusFirst = true;
    accept.keysAtOnce = true;
    return dialog;
}

void show(TermsDialog& dialog, std::function<void()> onClosed) {
    if (dialog.closed_) return;
    // Showing again before acceptance replaces the earlier callback, which then never runs. After
    // closing, the check above drops the new one uncalled.
    dialog.onClosed_ = std::move(onClosed);
    dialog.shown_ = true;
    dialog.gameObject().setActive(true);
}

}  // namespace consent
