// One installed application as the inventory lists it: a plain value, new identifier per listing.
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

struct AppInfo {
    // Made fresh for every listing, so the same bundle listed twice is two different rows.
    QUuid id;
    // The bundle's file name without its suffix ("Safari" for Safari.app).
    QString name;
    // The bundle's full path inside the applications folder.
    QString path;
    // The size as the file style writes it ("345 KB", "1.2 GB"), or "Unknown".
    QString size;

    bool operator==(const AppInfo &) const = default;
};

inline size_t qHash(const AppInfo &app, size_t seed = 0)
{
    return qHashMulti(seed, app.id, app.name, app.path, app.size);
}

using AppInfoList = QList<AppInfo>;
