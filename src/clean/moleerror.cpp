// The cleaning service's errors, built with their user-facing descriptions.
#include "moleerror.h"

QString MoleError::description() const
{
    switch (m_kind) {
    case Kind::CommandFailed:
        return QStringLiteral("Command failed: ") + m_message;
    case Kind::MoleNotInstalled:
        return QStringLiteral("Mole CLI is not installed. Please install it first.");
    case Kind::PermissionDenied:
        return QStringLiteral("Permission denied. Please run with appropriate permissions.");
    }
    return {};
}
