// The privacy and terms pages behind the onboarding's legal notice, opened in the browser.
#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class LegalLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LegalLinks(QObject *parent = nullptr) : QObject(parent) {}

    // The compiled-in pages (a QUENVALE_PRIVACY_URL or QUENVALE_TERMS_URL in the environment
    // points development builds elsewhere); an address the application may not open is empty.
    static QUrl privacyPolicyUrl();
    static QUrl termsOfUseUrl();

    // Open the page through the workspace when its address is good; an unusable one does
    // nothing. True when the workspace was asked.
    Q_INVOKABLE static bool openPrivacyPolicy();
    Q_INVOKABLE static bool openTermsOfUse();

private:
    static bool open(const QUrl &url);
};
