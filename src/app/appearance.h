// Light or dark: follows the system palette unless QUENVALE_APPEARANCE forces one.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)

public:
    explicit Appearance(QObject *parent = nullptr);
    bool isDark() const { return m_isDark; }

signals:
    void isDarkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    bool m_isDark = false;
};
