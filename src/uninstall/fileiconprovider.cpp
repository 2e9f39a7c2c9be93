// Draws a file's desktop icon with QFileIconProvider for the QML image provider.
#include "fileiconprovider.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>

namespace {

constexpr auto encoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The widgets' provider knows the platform's own icons but needs the widgets' application;
// without one (a plain Qt Quick process) the icon theme's are all there is.
std::unique_ptr<QAbstractFileIconProvider> makeProvider()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return std::make_unique<QFileIconProvider>();
    return std::make_unique<QAbstractFileIconProvider>();
}

} // namespace

FileIconProvider::FileIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}

QString FileIconProvider::idForPath(const QString &path)
{
    return QString::fromLatin1(path.toUtf8().toBase64(encoding));
}

QString FileIconProvider::pathForId(const QString &id)
{
    return QString::fromUtf8(QByteArray::fromBase64(id.toLatin1(), encoding));
}

QPixmap FileIconProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Icons are drawn on the main thread (pixmap providers are asked there), as the providers
    // require.
    if (!m_provider)
        m_provider = makeProvider();
    // "app/<icon>/<path>": the app's own icon, a file or a theme name, before the file's.
    QString path = pathForId(id);
    QIcon icon;
    if (id.startsWith(QLatin1String("app/"))) {
        const QStringList parts = id.split(QLatin1Char('/'));
        const QString named = parts.size() == 3 ? pathForId(parts.at(1)) : QString();
        path = parts.size() == 3 ? pathForId(parts.at(2)) : QString();
        if (named.startsWith(QLatin1Char('/')))
            icon = QIcon(named);
        else if (!named.isEmpty())
            icon = QIcon::fromTheme(named);
        if (!icon.isNull() && icon.availableSizes().isEmpty() && icon.pixmap(64).isNull())
            icon = QIcon();
    }
    if (icon.isNull())
        icon = m_provider->icon(QFileInfo(path));
    if (icon.isNull())
        icon = m_provider->icon(QAbstractFileIconProvider::File);
    const QSize wanted = requestedSize.isValid() ? requestedSize : QSize(64, 64);
    QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(wanted);
    if (pixmap.isNull()) {
        // No icon at all (a desktop without an icon theme): one clear pixel says so, and the
        // row draws its own tile instead of the image.
        pixmap = QPixmap(1, 1);
        pixmap.fill(Qt::transparent);
    }
    if (size)
        *size = pixmap.size();
    return pixmap;
}
