// The shell's small decisions: which screen the gate shows, where the window goes, and where a
// remembered window comes back.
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
    void restoredFrame_data();
    void restoredFrame();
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

void tst_shell::restoredFrame_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QList<QRect>>("screens"); // visible areas, the primary screen's first
    QTest::addColumn<QRect>("restored");

    const QRect laptop(0, 0, 1440, 875);
    // A second screen to the right of the laptop's, and one to its left (negative x).
    const QRect right(1440, 0, 1920, 1080);
    const QRect left(-1280, 0, 1280, 1024);

    QTest::newRow("inside its screen: as it was")
        << QRect(200, 100, 800, 600) << QList<QRect>{laptop} << QRect(200, 100, 800, 600);
    QTest::newRow("filling the visible area exactly") << laptop << QList<QRect>{laptop} << laptop;
    QTest::newRow("hanging over the right edge: pulled in")
        << QRect(1000, 100, 800, 600) << QList<QRect>{laptop} << QRect(640, 100, 800, 600);
    QTest::newRow("title bar above the top: pulled down")
        << QRect(100, -40, 800, 600) << QList<QRect>{laptop} << QRect(100, 0, 800, 600);
    QTest::newRow("below the visible area (over a dock): pulled up")
        << QRect(100, 500, 800, 600) << QList<QRect>{laptop} << QRect(100, 275, 800, 600);
    QTest::newRow("larger than the visible area: shrunk to it")
        << QRect(-50, -50, 2000, 1200) << QList<QRect>{laptop} << laptop;
    QTest::newRow("too tall only: keeps its width and place across")
        << QRect(300, 20, 700, 2000) << QList<QRect>{laptop} << QRect(300, 0, 700, 875);
    QTest::newRow("on a second screen: stays there")
        << QRect(2000, 200, 700, 800) << QList<QRect>{laptop, right} << QRect(2000, 200, 700, 800);
    QTest::newRow("on a screen since unplugged: onto the nearest")
        << QRect(2000, 200, 700, 800) << QList<QRect>{laptop} << QRect(740, 75, 700, 800);
    QTest::newRow("across two screens: onto the one it covers most")
        << QRect(1000, 100, 700, 600) << QList<QRect>{laptop, right} << QRect(740, 100, 700, 600);
    QTest::newRow("on a screen to the left, larger than it")
        << QRect(-1500, -100, 1600, 1200) << QList<QRect>{laptop, left}
        << QRect(-1280, 0, 1280, 1024);
    QTest::newRow("far off every screen: onto the nearest one")
        << QRect(-9000, 5000, 700, 775) << QList<QRect>{laptop, right, left}
        << QRect(-1280, 249, 700, 775);
    QTest::newRow("nothing saved") << QRect() << QList<QRect>{laptop} << QRect();
    QTest::newRow("no screen to go to") << QRect(0, 0, 700, 775) << QList<QRect>{} << QRect();
}

void tst_shell::restoredFrame()
{
    QFETCH(QRect, saved);
    QFETCH(QList<QRect>, screens);
    QTEST(WindowPlacement::restoredFrame(saved, screens), "restored");
}

QTEST_GUILESS_MAIN(tst_shell)
#include "tst_shell.moc"
