// The devserver's mail catcher: every "e-mailed" code lands here instead of in a real inbox.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class Outbox {
public:
    struct Message {
        QString email;
        QString code;
        QDateTime sentAt;
        QDateTime expiresAt;

        QJsonObject toJson() const;
    };

    // Keeps the message and, when asked, announces it on standard output as
    // "📧 Code for <address>: 123456", so a person at the terminal can sign in.
    void deliver(const Message &message, bool print);

    // Oldest first; an empty address gives every message.
    QList<Message> messagesFor(const QString &email) const;
    std::optional<QString> latestCode(const QString &email) const;

private:
    QList<Message> m_messages;
};
