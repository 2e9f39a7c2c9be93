// Whether the person is working the window with the keyboard or with a pointer right now.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class KeyboardUse : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // True from a key press until the next press of a mouse button or touch: the focus ring of
    // a control the window hands the focus to shows only while it is true.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    // Watches the application's input from now on.
    explicit KeyboardUse(QObject *parent = nullptr);

    bool isActive() const { return m_active; }

signals:
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setActive(bool active);

    bool m_active = false;
};
