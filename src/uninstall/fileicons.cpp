// Registers the file icon provider with the engine and builds the image sources that ask it.
#include "fileicons.h"

#include "fileiconprovider.h"

#include <QQmlEngine>

FileIcons *FileIcons::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    const QString id = QString::fromLatin1(providerId);
    if (qmlEngine && !qmlEngine->imageProvider(id))
        qmlEngine->addImageProvider(id, new FileIconProvider);
    return new FileIcons;
}

QUrl FileIcons::sourceFor(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://") + QLatin1String(providerId) + QLatin1Char('/') +
                FileIconProvider::idForPath(path));
}

QUrl FileIcons::appSourceFor(const QString &icon, const QString &path)
{
    if (icon.isEmpty())
        return sourceFor(path);
    return QUrl(QStringLiteral("image://") + QLatin1String(providerId) + QStringLiteral("/app/") +
                FileIconProvider::idForPath(icon) + QLatin1Char('/') +
                FileIconProvider::idForPath(path));
}
