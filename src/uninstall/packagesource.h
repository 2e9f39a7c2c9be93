// The apps that packages of the system's package manager provide, asked of PackageKit: every
// desktop entry of the system's applications folder that people are shown, the installed package
// that owns it, and that package's details. Blocking (it waits for PackageKit with an event loop
// of its own): the inventory runs it on its worker thread.
#pragma once

#include "appinfo.h"
#include "platformprofile.h"

#include <QCoreApplication>
#include <QString>

struct PackageListing {
    AppInfoList apps;
    // The one line saying why packaged apps cannot be listed; empty when they could be.
    QString unavailable;
    // PackageKit's backend ("apt", "dnf"); empty when PackageKit was not asked or not reached.
    QString backend;
};

class PackageSource {
    Q_DECLARE_TR_FUNCTIONS(PackageSource)

public:
    // The packaged apps, unmeasured (their size is the package's installed size), without
    // leftovers. PackageKit is not asked when the folder holds no app to ask about.
    static PackageListing list(const PlatformProfile &profile);

    // "Debian package", "RPM package", "Arch package", "Package": the package kind a backend
    // installs, as a row's second line names it.
    static QString kindWord(const QString &backend);
    // "Debian packages", "RPM packages", "Arch packages", "system packages": the same kind counted,
    // for the sentence that names every kind the tool looks at.
    static QString kindWordPlural(const QString &backend);

    // "Part of the system", "Removing it would remove parts of the system".
    static QString partOfSystemReason();
    static QString removesSystemReason();

    // A simulated removal of packageId found it would take parts of the system along: later
    // listings through the same PackageKit list it as not removable, until its version changes.
    static void rememberRemovesSystem(const PlatformProfile &profile, const QString &packageId);
};
