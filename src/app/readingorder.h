// Puts the rows a list view made back into the order they are shown, for the keyboard's sake.
#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ReadingOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Tab walks a view's children in the order they were made. A list view makes its rows as
    // they scroll in and reuses them, so that order drifts from the one on screen. This sorts
    // the children that carry a model index (a list view's delegates) by it, leaving the others
    // where they are relative to one another.
    Q_INVOKABLE static void arrange(QQuickItem *container);
};
