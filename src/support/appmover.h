// Offers to move a copy started from Downloads, the Desktop or a removable volume into the
// applications folder, then restarts from there.
#pragma once

#include "platformprofile.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>

class AppMover {
    Q_DECLARE_TR_FUNCTIONS(AppMover)

public:
    struct Alert {
        enum class Style { Informational, Warning };
        Style style = Style::Informational;
        QString message;
        QString informativeText;
        QStringList buttons;
        bool showsApplicationIcon = false;
    };

    // What the mover needs from the outside world; tests replace each piece.
    struct Seams {
        // Shows a modal alert; gives the index of the chosen button (0 is the default button).
        std::function<int(const Alert &)> showAlert;
        // Starts the moved copy as a new process; false with a reason when it cannot start.
        std::function<bool(const QString &path, QString *error)> launch;
        // Runs the work on the main thread after the delay.
        std::function<void(int milliseconds, std::function<void()>)> later;
        std::function<void()> quit;
    };

    static void offerMoveIfNeeded();
    static bool isRunningFromTemporaryLocation();
    static void showMovePrompt();
    static void moveToApplications();
    static void relaunch(const QString &destinationPath, const QString &sourcePath);

    static QString destinationPath();

    // Tests: the seams (the profile comes from PlatformProfile::setOverride()).
    static void setSeams(Seams seams);
    static Seams defaultSeams();

private:
    static PlatformProfile profile();
    static QString sourcePath();
};
