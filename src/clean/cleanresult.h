// The outcome of one preview or clean, as the output parser reads it.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

struct CleanItem {
    QString name;
    // As the script wrote it, without the parentheses or the preview marker ("1.5 GB").
    QString size;
    bool operator==(const CleanItem &) const = default;
};

struct CleanCategory {
    QString name;
    QList<CleanItem> items;
    bool operator==(const CleanCategory &) const = default;
};

struct CleanResult {
    Q_GADGET
    Q_PROPERTY(QString output MEMBER output)
    Q_PROPERTY(QString spaceSaved MEMBER spaceSaved)
    Q_PROPERTY(int itemsCleaned MEMBER itemsCleaned)
public:
    // The summary text: the largest categories with their largest items.
    QString output;
    // "1.23GB"; "0KB" when nothing was found.
    QString spaceSaved = QStringLiteral("0KB");
    int itemsCleaned = 0;
    // Every category with every item, in the order of the output, for callers that want the
    // full list (the command line's JSON).
    QList<CleanCategory> categories;

    bool operator==(const CleanResult &) const = default;
};

Q_DECLARE_METATYPE(CleanResult)
