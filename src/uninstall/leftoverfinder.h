// What an app leaves in the user's folders: its settings, caches and data, desktop entries and
// icons that point at it, autostart entries. Only inside the profile's leftover roots, only
// whole-name matches, never a folder that other apps share, never the user's documents: a wrong
// match costs a person their data, so when unsure, an entry is left out.
#pragma once

#include "appinfo.h"
#include "desktopentry.h"
#include "platformprofile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LeftoverFinder {

// The leftovers of app, each measured and with its identity, sorted by path. userEntries are the
// desktop entries of the profile's desktopEntriesDir (read once per listing). Blocking.
QList<Leftover> find(const AppInfo &app, const PlatformProfile &profile,
                     const QList<DesktopEntry> &userEntries);

// The names an app's files may carry (its name, identifier, snap name...), each at least three
// characters, never one of the folders that apps share.
QStringList candidateNames(const AppInfo &app);

// The folders leftovers may be in for this profile (XDG base folders, ~/Library/...).
QStringList roots(const PlatformProfile &profile);

} // namespace LeftoverFinder
