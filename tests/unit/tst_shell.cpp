// The shell's small decisions: which screen the gate shows, where the window goes.
#include "rootgate.h"
#include "windowplacement.h"

#include <QTest>

class tst_shell : public QObject {
    Q_OBJECT

private slots:
    void gate_data();
    void gate();
    void placement_data();
    void placement();
};

void tst_shell::gate_data()
{
    QTest::addColumn<bool>("isChecking");
    QTest::addColumn<bool>("onboarded");
    QTest::addColumn<bool>("hasUser");
    QTest::addColumn<bool>("isLoading");
    QTest::addColumn<RootGate::Screen>("screen");

    QTest::newRow("checking beats an unfinished onboarding")
        << true << false << false << false << RootGate::Initializing;
    QTest::newRow("checking beats a signed-in user")
        << true << true << true << false << RootGate::Initializing;
    QTest::newRow("onboarding before sign-in")
        << false << false << false << true << RootGate::Onboarding;
    QTest::newRow("onboarding even with a user")
        << false << false << true << false << RootGate::Onboarding;
    QTest::newRow("restoring a session") << false << true << false << true << RootGate::Loading;
    QTest::newRow("nobody signed in") << false << true << false << false << RootGate::SignIn;
    QTest::newRow("signed in") << false << true << true << false << RootGate::Tabs;
    QTest::newRow("signed in while loading") << false << true << true << true << RootGate::Tabs;
}

void tst_shell::gate()
{
    QFETCH(bool, isChecking);
    QFETCH(bool, onboarded);
    QFETCH(bool, hasUser);
    QFETCH(bool, isLoading);
    QTEST(RootGate::decide(isChecking, onboarded, hasUser, isLoading), "screen");
}

void tst_shell::placement_data()
{
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<QRect>("frame");
    // A 1440 x 900 screen whose visible area leaves out a 25-point strip at the bottom: with the
    // origin at the bottom left (the Mac's way) that area is (0, 25) 1440 x 875, and the frame
    // becomes (370, 75) 700 x 775.
    QTest::newRow("bottom-left origin") << QRect(0, 25, 1440, 875) << QRect(370, 75, 700, 775);
    // The same screen in Qt's coordinates (origin at the top left): (0, 0) 1440 x 875.
    QTest::newRow("top-left origin") << QRect(0, 0, 1440, 875) << QRect(370, 50, 700, 775);
    QTest::newRow("second screen to the right")
        << QRect(1920, 0, 1280, 1024) << QRect(2210, 50, 700, 924);
}

void tst_shell::placement()
{
    QFETCH(QRect, visible);
    QFETCH(QRect, frame);
    QCOMPARE(WindowPlacement::frameFor(visible), frame);
    // Flipping the origin and back lands on the same frame: 50 clear above and below.
    const int screenHeight = 1024;
    QCOMPARE(WindowPlacement::frameFor(WindowPlacement::flipped(visible, screenHeight)),
             WindowPlacement::flipped(frame, screenHeight));
}

QTEST_GUILESS_MAIN(tst_shell)
#include "tst_shell.moc"
