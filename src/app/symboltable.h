// The one table that turns the symbol names used in code into Material Icons glyphs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Screens name their symbols the way the home platform does ("sparkles", "tray.fill"); this table
// is the only place that knows which glyph of the bundled icon font stands in for each name.
class SymbolTable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    // For galleries that show every symbol.
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    explicit SymbolTable(QObject *parent = nullptr) : QObject(parent) {}

    // The family the bundled icon font registers under.
    static QString fontFamily() { return QStringLiteral("Material Icons"); }

    // Drawn for a name the table does not know, so a typo shows up as a shape, not as a blank.
    static QString neutralLigature() { return QStringLiteral("radio_button_unchecked"); }

    // The ligature text that draws the symbol in the icon font. An unknown name gives the neutral
    // glyph and writes one diagnostic line the first time this process meets it; an empty name
    // (a binding not settled yet) gives nothing and stays quiet.
    static QString ligatureFor(const QString &name);

    static bool contains(const QString &name);

    // Every name in the table, in table order.
    static QStringList names();

    Q_INVOKABLE QString ligature(const QString &name) const { return ligatureFor(name); }
};
