// What the root view shows, decided from the state of its services; first match wins.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class RootGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Screen { Initializing, Onboarding, Loading, SignIn, Tabs };
    Q_ENUM(Screen)

    using QObject::QObject;

    Q_INVOKABLE static Screen decide(bool isChecking, bool hasCompletedOnboarding, bool hasUser,
                                     bool isLoading);
};
