// The cleaning service's errors, built with their user-facing descriptions.
#include "moleerror.h"

#include <QCoreApplication>

QString MoleError::description() const
{
    // Each kind gets a text translated under the "MoleError" context. Only CommandFailed puts
    // m_message into its text, through %1.
    switch (m_kind) {
    case Kind::CommandFailed:
        return QCoreApplication::translate("MoleError", "Command failed: %1").arg(m_message);
    case Kind::MoleNotInstalled:
        return QCoreApplication::translate("MoleError",
                                           "Mole CLI is not installed. Please install it first.");
    case Kind::PermissionDenied:
        return QCoreApplication::translate(
            "MoleError", "Permission denied. Please run with appropriate permissions.");
    }
    // This is reached only for a kind outside the three listed, and then the description is empty.
    return {};
}
