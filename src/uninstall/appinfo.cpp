// The words for the kinds of app.
#include "appinfo.h"

QString appKindName(AppKind kind)
{
    switch (kind) {
    case AppKind::Bundle:
        return QStringLiteral("Bundle");
    case AppKind::AppImage:
        return QStringLiteral("AppImage");
    case AppKind::Flatpak:
        return QStringLiteral("Flatpak");
    case AppKind::Snap:
        return QStringLiteral("Snap");
    case AppKind::Package:
        return QStringLiteral("Package");
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer, and
    // gives an empty string.
    return {};
}
