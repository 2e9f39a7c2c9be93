// The privacy and terms pages behind the onboarding's legal notice, opened in the browser.
#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

class LegalLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Hands a URL to the system's default handler; true when something took it.
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit LegalLinks(QObject *parent = nullptr) : QObject(parent) {}

    // The compiled-in pages (a QUENVALE_PRIVACY_URL or QUENVALE_TERMS_URL in the environment
    // points development builds elsewhere); an address the application may not open is empty.
    static QUrl privacyPolicyUrl();
    static QUrl termsOfUseUrl();

    // Open the page when its address is good; an unusable one does nothing. True when asked.
    Q_INVOKABLE static bool openPrivacyPolicy();
    Q_INVOKABLE static bool openTermsOfUse();

    // Where URLs go; QDesktopServices::openUrl unless a test records them instead (nullptr
    // restores it). Gives back the opener it replaces.
    static UrlOpener setUrlOpener(UrlOpener opener);

private:
    static bool open(const QUrl &url);
};
