/*
 * Registers the terms dialog and its three operations under the names that the bindings of the
 * dialog's own buttons use.
 */
#include "packages/consent/consent_types.h"

#include "engine/core/types.h"
#include "packages/consent/terms_dialog.h"

namespace consent {

void registerTypes(engine::TypeRegistry& t) {
    t.add<TermsDialog>("TermsDialog")
        .op("OpenTermsOfService", &TermsDialog::OpenTermsOfService)
        .op("OpenPrivacyPolicy", &TermsDialog::OpenPrivacyPolicy)
        .op("AcceptTerms", &TermsDialog::AcceptTerms);
}

}  // namespace consent
