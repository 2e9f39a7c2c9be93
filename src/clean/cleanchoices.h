// What the person chose for their cleans, kept in the settings: which categories a clean takes,
// and the paths that are always kept.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class CleanChoices {
public:
    // Everything but the Trash until told otherwise: it holds what people still want back.
    static bool isSelected(const QString &categoryId);
    static void setSelected(const QString &categoryId, bool selected);

    // Paths (raw bytes, absolute) the cleaner leaves alone in every preview and clean.
    static QList<QByteArray> keepList();
    static void addToKeepList(const QByteArray &path);
    static void removeFromKeepList(const QByteArray &path);
    // The list in the cleaner's own format (NUL after each path) for its --keep option; false
    // when it could not be written.
    static bool writeKeepList(const QString &file);
};
