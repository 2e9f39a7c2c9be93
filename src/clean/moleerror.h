// The cleaning service's errors and their user-facing descriptions.
#pragma once

#include "error.h"

#include <QString>

class MoleError {
public:
    // The values start at 1, and int(m_kind) becomes the code of the converted Error. Renumbering
    // them changes the codes that callers see.
    enum class Kind { CommandFailed = 1, MoleNotInstalled, PermissionDenied };

    static MoleError commandFailed(const QString &message)
    {
        return {Kind::CommandFailed, message};
    }
    static MoleError moleNotInstalled() { return {Kind::MoleNotInstalled, {}}; }
    static MoleError permissionDenied() { return {Kind::PermissionDenied, {}}; }

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString description() const;

    static inline const QString domain = QStringLiteral("MoleError");
    // This lets a MoleError be returned wherever an Error is expected. The conversion carries the
    // domain, the kind's number and the translated description, not the raw message.
    operator Error() const { return {domain, int(m_kind), description()}; }

private:
    // Private, so a MoleError can be made only through the three factories. As a result, only a
    // CommandFailed error ever carries a message.
    MoleError(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}
    Kind m_kind;
    QString m_message;
};
