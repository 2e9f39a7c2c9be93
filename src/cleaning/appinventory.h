// The applications in the applications folder, with their sizes, sorted by name.
#pragma once

#include "appinfo.h"
#include "platformprofile.h"

#include <QString>
#include <QStringList>
#include <optional>

class AppInventory {
public:
    // Lists the bundles at the top of the profile's applications folder: names without the
    // suffix, sizes from du, sorted by plain character codes. Blocking (one du run per few
    // bundles): call it from a pool thread. An unreadable folder gives an empty list.
    static AppInfoList listInstalledApps(const PlatformProfile &profile);

    // The size of one bundle as text: what "du -sk" counts, else the size of the entry itself,
    // else "Unknown". Blocking; never fails.
    static QString appSize(const QString &path, const QString &duTool);

    // The sizes of several bundles, in the order given, each exactly what appSize() gives for it.
    static QStringList appSizes(const QStringList &paths, const QString &duTool);

    // At most this many bundles share one du run: starting du costs more than measuring a
    // bundle, and a failing bundle makes its whole run measure again in halves.
    static constexpr int bundlesPerRun = 32;

private:
    static std::optional<QList<qint64>> kilobytesOfAll(const QStringList &paths,
                                                       const QString &duTool);
    static void measure(const QStringList &paths, const QString &duTool, QStringList &sizes);
    static QString attributeSize(const QString &path);
};
