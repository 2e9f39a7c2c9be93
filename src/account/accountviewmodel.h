// The account tab's actions: sign out, write to support, open the feedback page, share usage data.
#pragma once

#include "supabaseservice.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AccountViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SupabaseService *supabaseService READ supabaseService WRITE setSupabaseService NOTIFY
                   supabaseServiceChanged)
    // The support address as the mail button shows it.
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    // The "Share anonymous usage data" switch: stored, on by default; off stops and forgets every
    // signal not yet sent.
    Q_PROPERTY(bool shareUsageData READ shareUsageData WRITE setShareUsageData NOTIFY
                   shareUsageDataChanged)

public:
    explicit AccountViewModel(QObject *parent = nullptr);

    SupabaseService *supabaseService() const { return m_service; }
    void setSupabaseService(SupabaseService *service);

    // Compiled in (QUENVALE_SUPPORT_EMAIL); the environment variable of the same name overrides
    // it in development.
    static QString supportEmail();
    // "mailto:<address>?subject=Quenvale%20Support", or none when the address is not a plain
    // address (a "?", "&" or "#" in it would add to or replace the message's fields).
    static std::optional<QUrl> supportMailUrl();
    // Compiled in (QUENVALE_FEEDBACK_URL, overridable the same way); none unless it is https, or
    // plain http to this computer, so a changed setting cannot make the button open a local file
    // or another program's link.
    static std::optional<QUrl> feedbackUrl();

    bool shareUsageData() const;
    void setShareUsageData(bool share);

    // Sign Out: asks the service in a task of its own; no confirmation, no signal.
    Q_INVOKABLE void signOut();
    // The mail button: opens the support mail link (through the workspace); nothing when it
    // cannot be formed, linkNotOpened with the address when nothing on the machine took it.
    Q_INVOKABLE void writeToSupport();
    // Rate us: sends "help.opened", then opens the feedback page when it can be formed;
    // linkNotOpened with the page's address when nothing took it.
    Q_INVOKABLE void rate();

signals:
    void supabaseServiceChanged();
    void shareUsageDataChanged();
    // No browser or mail program answered; address is for the person to copy (the bare mail
    // address, not the mailto link).
    void linkNotOpened(const QString &address);

private:
    QPointer<SupabaseService> m_service;
};
