// Which of the Clean tool's categories empties a path, read from the cleaner's own rules table
// with the platform profile's folders: the map's "Clean can free this" and its "Open Clean" name
// the category that really takes the entry.
#pragma once

#include "platformprofile.h"

#include <QList>
#include <QString>
#include <QStringList>

class SpaceCleanTargets {
public:
    // cargoHome stands for the cleaner's $CARGO (CARGO_HOME, else ~/.cargo).
    SpaceCleanTargets(const PlatformProfile &profile, const QString &cargoHome);
    explicit SpaceCleanTargets(const PlatformProfile &profile);

    // The category's id as the cleaner's report has it ("user-cache", "trash", ...); empty when
    // Clean leaves the entry alone.
    QString categoryOf(const QString &path) const;

    // CARGO_HOME when it is an absolute path, else the home's .cargo, as the cleaner reads it.
    static QString cargoHomeFor(const PlatformProfile &profile);

private:
    struct Target {
        QStringList parts;
        QString category;
        // Entries of the folder the rule leaves alone.
        QStringList keep;
        // Only the folder itself (a Trash, whose two halves the category empties), nothing below.
        bool exact = false;
    };
    QList<Target> m_targets;
};
