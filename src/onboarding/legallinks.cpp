// Opens the legal pages through the workspace, after the same address check as every other
// address the application uses.
#include "legallinks.h"

#include "diagnostics.h"
#include "serviceaddress.h"
#include "workspace.h"

namespace {

// The same rule as every other address the application uses: https anywhere, plain http only on
// this computer, so a page can never be swapped on its way to the user's browser.
QUrl usable(const char *environmentVariable, const QString &compiledDefault)
{
    const std::expected<QUrl, Error> url =
        ServiceAddress::checked(ServiceAddress::configured(environmentVariable, compiledDefault));
    if (!url) {
        Diagnostics::log(QStringLiteral("⚠️ Legal page not opened: ") +
                         url.error().description);
        return {};
    }
    return *url;
}

} // namespace

QUrl LegalLinks::privacyPolicyUrl()
{
    return usable("QUENVALE_PRIVACY_URL", QStringLiteral(QUENVALE_PRIVACY_URL));
}

QUrl LegalLinks::termsOfUseUrl()
{
    return usable("QUENVALE_TERMS_URL", QStringLiteral(QUENVALE_TERMS_URL));
}

bool LegalLinks::openPrivacyPolicy()
{
    return open(privacyPolicyUrl());
}

bool LegalLinks::openTermsOfUse()
{
    return open(termsOfUseUrl());
}

bool LegalLinks::open(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    // Whether the browser took it is not ours to act on; the notice looks the same either way.
    Workspace::openUrl(url);
    return true;
}
