// The account tab's actions and the support and feedback links they open.
#include "accountviewmodel.h"

#include "serviceaddress.h"
#include "telemetryclient.h"
#include "telemetryservice.h"
#include "workspace.h"

#include <QRegularExpression>

AccountViewModel::AccountViewModel(QObject *parent) : QObject(parent)
{
    // The same choice is offered in the onboarding: whichever screen changes it, both follow.
    connect(TelemetryClient::shared(), &TelemetryClient::sharingAllowedChanged, this,
            &AccountViewModel::shareUsageDataChanged);
}

void AccountViewModel::setSupabaseService(SupabaseService *service)
{
    if (m_service == service)
        return;
    m_service = service;
    emit supabaseServiceChanged();
}

QString AccountViewModel::supportEmail()
{
    return ServiceAddress::configured("QUENVALE_SUPPORT_EMAIL",
                                      QStringLiteral(QUENVALE_SUPPORT_EMAIL));
}

std::optional<QUrl> AccountViewModel::supportMailUrl()
{
    // One "@" between two non-empty parts, none of the characters that carry meaning in a
    // mailto link or a URL.
    static const QRegularExpression plainAddress(
        QStringLiteral(R"(^[^\s@?&#/:%<>"\\]+@[^\s@?&#/:%<>"\\]+$)"));
    const QString address = supportEmail();
    if (!plainAddress.match(address).hasMatch())
        return std::nullopt;
    const QUrl url(QStringLiteral("mailto:") + address +
                       QStringLiteral("?subject=Quenvale%20Support"),
                   QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> AccountViewModel::feedbackUrl()
{
    const std::expected<QUrl, Error> url = ServiceAddress::checked(
        ServiceAddress::configured("QUENVALE_FEEDBACK_URL", QStringLiteral(QUENVALE_FEEDBACK_URL)));
    if (!url)
        return std::nullopt;
    return *url;
}

bool AccountViewModel::shareUsageData() const
{
    return TelemetryService::isSharingAllowed();
}

void AccountViewModel::setShareUsageData(bool share)
{
    // The client says when the choice changed.
    TelemetryService::setSharingAllowed(share);
}

void AccountViewModel::signOut()
{
    if (m_service)
        m_service->signOut();
}

void AccountViewModel::writeToSupport()
{
    const std::optional<QUrl> url = supportMailUrl();
    if (url && !Workspace::openUrl(*url))
        emit linkNotOpened(supportEmail());
}

void AccountViewModel::rate()
{
    TelemetryService::send(QStringLiteral("help.opened"));
    const std::optional<QUrl> url = feedbackUrl();
    if (url && !Workspace::openUrl(*url))
        emit linkNotOpened(url->toDisplayString());
}
