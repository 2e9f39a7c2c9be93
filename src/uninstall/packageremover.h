// Removing a packaged app through PackageKit: a simulated removal says what would go along, the
// real one runs with PackageKit's own authorisation (polkit asks for the password), and the
// removal counts only once PackageKit no longer lists the package as installed.
#pragma once

#include "appinfo.h"
#include "error.h"
#include "platformprofile.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// What a simulated removal found.
struct PackageRemovalPlan {
    // The other packages that would be removed with it, by name, sorted.
    QStringList alsoRemoves;
    // It would remove parts of the system: the removal is refused.
    bool removesSystem = false;
};

class PackageRemover {
    Q_DECLARE_TR_FUNCTIONS(PackageRemover)

public:
    // Percentage 0-100 (-1 while PackageKit cannot tell) and a short text of what it is doing.
    using Progress = std::function<void(int percentage, const QString &status)>;

    static inline const QString errorDomain = QStringLiteral("PackageKit");

    // Asks PackageKit what removing app's package would remove (RemovePackages with the simulate
    // flag, dependants allowed). A package of the system group among them, or PackageKit refusing
    // to remove a system package, marks the plan removesSystem (and remembers it for later
    // listings).
    static QCoro::Task<std::expected<PackageRemovalPlan, Error>> simulate(PlatformProfile profile,
                                                                          AppInfo app);

    // Removes app's package for real. It simulates first: refused when that would remove parts
    // of the system, or, with confirmed, any package not in it (what the person agreed to is what
    // goes). Done only when PackageKit no longer resolves the package as installed.
    static QCoro::Task<std::expected<void, Error>> remove(PlatformProfile profile, AppInfo app,
                                                          std::optional<QStringList> confirmed,
                                                          Progress progress = {});

    // A short text for PackageKit's Status ("Waiting for authorisation", "Removing packages").
    static QString statusText(uint status);
};
