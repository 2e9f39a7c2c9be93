// Draws the desktop's icon for a file path: the image provider behind FileIcons.
#pragma once

#include <QAbstractFileIconProvider>
#include <QQuickImageProvider>
#include <memory>

class FileIconProvider : public QQuickImageProvider {
public:
    FileIconProvider();

    // id is the path, base64url-encoded: a path may hold any character, a URL may not. A file
    // without an icon gets a single clear pixel.
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

    static QString idForPath(const QString &path);
    static QString pathForId(const QString &id);

private:
    // Made at the first request, once the kind of application object is known for certain.
    std::unique_ptr<QAbstractFileIconProvider> m_provider;
};
