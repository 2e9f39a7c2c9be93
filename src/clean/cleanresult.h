// The outcome of one preview or clean, as the output parser reads it.
#pragma once

#include "cleanplan.h"

#include <QList>
#include <QMetaType>
#include <QString>

struct CleanItem {
    QString name;
    // As the script wrote it, without the parentheses or the preview marker ("1.5 GB").
    QString size;
    bool operator==(const CleanItem &) const = default;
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
    // Every item the run found (a preview) or removed (a clean), with what it skipped.
    CleanPlan plan;
    // The run was stopped before its end; the figures cover what happened until then.
    bool cancelled = false;

    bool operator==(const CleanResult &) const = default;
};

Q_DECLARE_METATYPE(CleanResult)
