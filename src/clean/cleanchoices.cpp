// Category choices and the keep-list, read from and written to the settings each time, so a
// choice made in one window or view holds in every other.
#include "cleanchoices.h"

#include "cleanplan.h"

#include <QSaveFile>
#include <QSettings>
#include <QVariant>

namespace {

// Each category gets its own settings key, for example id "cache" is stored as
// "cleanSelection/cache".
QString selectionKey(const QString &categoryId)
{
    return QStringLiteral("cleanSelection/") + categoryId;
}

const QString keepListKey = QStringLiteral("cleanKeepList");

void storeKeepList(const QList<QByteArray> &paths)
{
    QVariantList values;
    for (const QByteArray &path : paths)
        values << path;
    QSettings().setValue(keepListKey, values);
}

} // namespace

bool CleanChoices::isSelected(const QString &categoryId)
{
    // A category never set defaults to selected, except the Trash category.
    return QSettings().value(selectionKey(categoryId), categoryId != CleanPlan::trashId).toBool();
}

void CleanChoices::setSelected(const QString &categoryId, bool selected)
{
    QSettings().setValue(selectionKey(categoryId), selected);
}

QList<QByteArray> CleanChoices::keepList()
{
    QList<QByteArray> paths;
    for (const QVariant &value : QSettings().value(keepListKey).toList()) {
        const QByteArray path = value.toByteArray();
        // Any entry not starting with '/' is dropped on read, so a relative or empty value in the
        // settings never reaches the cleaner.
        if (path.startsWith('/'))
            paths << path;
    }
    return paths;
}

void CleanChoices::addToKeepList(const QByteArray &path)
{
    QList<QByteArray> paths = keepList();
    // The list is read fresh each time, so additions from another window survive; duplicates and
    // relative paths change nothing.
    if (!path.startsWith('/') || paths.contains(path))
        return;
    paths << path;
    storeKeepList(paths);
}

void CleanChoices::removeFromKeepList(const QByteArray &path)
{
    QList<QByteArray> paths = keepList();
    // Removes every copy, and writes back only when something was removed.
    if (paths.removeAll(path) > 0)
        storeKeepList(paths);
}

bool CleanChoices::writeKeepList(const QString &file)
{
    // QSaveFile replaces the target only on commit(), so a failed write leaves the previous file
    // as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &path : keepList()) {
        out.write(path);
        // Writes one NUL byte after each path.
        out.write("", 1);
    }
    return out.commit();
}
