// The devserver's mail catcher.
#include "outbox.h"

#include <cstdio>

QJsonObject Outbox::Message::toJson() const
{
    return QJsonObject{{QStringLiteral("email"), email},
                       {QStringLiteral("code"), code},
                       {QStringLiteral("sent_at"), sentAt.toString(Qt::ISODateWithMs)},
                       {QStringLiteral("expires_at"), expiresAt.toString(Qt::ISODateWithMs)}};
}

void Outbox::deliver(const Message &message, bool print)
{
    m_messages.append(message);
    if (!print)
        return;
    const QByteArray line =
        QStringLiteral("📧 Code for %1: %2\n").arg(message.email, message.code).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

QList<Outbox::Message> Outbox::messagesFor(const QString &email) const
{
    if (email.isEmpty())
        return m_messages;
    QList<Message> found;
    for (const Message &message : m_messages) {
        if (message.email.compare(email, Qt::CaseInsensitive) == 0)
            found.append(message);
    }
    return found;
}

std::optional<QString> Outbox::latestCode(const QString &email) const
{
    const QList<Message> found = messagesFor(email);
    if (found.isEmpty())
        return std::nullopt;
    return found.last().code;
}
