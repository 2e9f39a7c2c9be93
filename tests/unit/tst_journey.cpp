// The whole application, end to end, in one process: the same window and services the program
// builds, driven through its accessible names like a screen reader or UI automation would, with the
// account and analytics services on a loopback stand-in and every file inside a sandbox home.
#include "accessibilityaudit.h"
#include "appsession.h"
#include "authroutes.h"
#include "devserver.h"
#include "outbox.h"
#include "telemetryroutes.h"
#include "testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

using namespace TestSupport;

namespace {

constexpr int kSlow = 60000; // a step that runs the cleaner or talks to the stand-in service
constexpr auto kEmail = "journey@example.com";

// Every file below a folder, relative to it, sorted: what the sandbox holds before and after.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class tst_journey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // One journey, in order: each step starts where the previous one left the window.
    void firstStartShowsInitializingThenOnboarding();
    void onboardingPreviewsAndGetsStarted();
    void signInWithTheMailedCode();
    void previewShowsTheRealNumbers();
    void cleanNowRemovesExactlyTheCaches();
    void uninstallRemovesOneApplication();
    void signOutReturnsToSignIn();
    void restartSkipsOnboarding();

private:
    void launch();
    QAccessibleInterface *find(QAccessible::Role role, const QString &name) const;
    QAccessibleInterface *waitFor(QAccessible::Role role, const QString &name, int timeout = kSlow);
    bool press(QAccessible::Role role, const QString &name, int timeout = kSlow);
    bool type(const QString &fieldName, const QString &text);
    void screenshot(const QString &name, int settleMs = 600);
    void expectEveryControlNamed();
    QString home(const QString &relative) const { return m_home->path() + "/" + relative; }

    std::unique_ptr<SandboxHome> m_home;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<AppSession> m_session;
    QString m_screenshots;
    QStringList m_cacheFixture; // the files Clean Now must remove, relative to home
    QStringList m_otherFiles;   // everything else in the home before the clean
};

void tst_journey::initTestCase()
{
    m_home = std::make_unique<SandboxHome>();
    // What main() sets before its window: names (they place the settings), icon font, style.
    AppSession::configureApplication();
    // The session store must never reach the keyring of the person running the tests: without a
    // bus it keeps the session in memory.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(home(".run/no-bus")));
    // On a real display the graphics stack keeps shader caches in the cache folder the cleaner
    // empties; they go elsewhere, so the cleaner finds exactly the fixture below.
    qputenv("MESA_SHADER_CACHE_DIR", QFile::encodeName(home(".run/mesa")));
    qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
    if (!qEnvironmentVariableIsSet("QUENVALE_APPEARANCE"))
        qputenv("QUENVALE_APPEARANCE", "light");

    m_server = startDevServer();
    QVERIFY(m_server);
    const QByteArray base = m_server->baseUrl().toString().toUtf8();
    qputenv("QUENVALE_BACKEND_URL", base);
    qputenv("QUENVALE_BACKEND_API_KEY", m_server->options().apiKey.toUtf8());
    qputenv("QUENVALE_ANALYTICS_URL", base + "/v2/");
    qputenv("QUENVALE_UPDATE_FEED_URL", base + "/appcast.xml");

    // Caches the cleaner takes: an app's cache folder, thumbnails. Sizes in whole mebibytes keep
    // the shown totals clear of rounding edges.
    const QList<std::pair<QString, qint64>> caches = {
        {".cache/fakeapp/blobs/a.bin", 3 << 20},
        {".cache/fakeapp/b.bin", 1 << 20},
        {".cache/thumbnails/large/t1.png", 512 << 10},
    };
    for (const auto &[path, bytes] : caches) {
        makeFile(home(path), bytes);
        m_cacheFixture << path;
    }
    // The preview lists the Trash too, but it holds what people still want back: a clean leaves
    // it until someone chooses it.
    makeFile(home(".local/share/Trash/files/old.txt"), 1 << 20);
    // What must survive: documents, settings, and two applications in the applications folder.
    makeFile(home("Documents/report.txt"), 4000);
    makeFile(home(".config/fakeapp/settings.ini"), 200);
    makeFile(home("Applications/Alpha.AppImage"), 2 << 20);
    makeFile(home("Applications/Beta.AppImage"), 2 << 20);

    m_screenshots = QCoreApplication::applicationDirPath() + "/../screenshots/journey";
    QDir(m_screenshots).removeRecursively();
    QVERIFY(QDir().mkpath(m_screenshots));
    // Qt Quick builds its accessibility tree only once an assistive technology is active.
    QAccessible::setActive(true);
    launch();
}

void tst_journey::cleanupTestCase()
{
    m_session.reset();
    m_server.reset();
    m_home.reset();
}

void tst_journey::launch()
{
    m_session.reset();
    m_session = std::make_unique<AppSession>();
    QVERIFY(m_session->start());
}

QAccessibleInterface *tst_journey::find(QAccessible::Role role, const QString &name) const
{
    return AccessibilityAudit::find(m_session->window(), role, name);
}

QAccessibleInterface *tst_journey::waitFor(QAccessible::Role role, const QString &name, int timeout)
{
    QAccessibleInterface *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = find(role, name)) != nullptr; }, timeout);
    if (!found)
        qWarning().noquote() << "Not on screen:" << name << "\nThe window shows:\n"
                             << AccessibilityAudit::describe(m_session->window()).join('\n');
    return found;
}

// Presses a control the way assistive technology does, once it is there and enabled.
bool tst_journey::press(QAccessible::Role role, const QString &name, int timeout)
{
    QAccessibleInterface *control = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            control = find(role, name);
            return control && !control->state().disabled;
        },
        timeout);
    if (!control || control->state().disabled) {
        qWarning().noquote() << "Cannot press" << name << "\nThe window shows:\n"
                             << AccessibilityAudit::describe(m_session->window()).join('\n');
        return false;
    }
    // A check box is toggled where it offers that, pressed otherwise.
    return (role == QAccessible::CheckBox &&
            AccessibilityAudit::perform(control, QAccessibleActionInterface::toggleAction())) ||
           AccessibilityAudit::perform(control, QAccessibleActionInterface::pressAction());
}

// Focuses a text field found by its name and types into it with the keyboard.
bool tst_journey::type(const QString &fieldName, const QString &text)
{
    QAccessibleInterface *field = waitFor(QAccessible::EditableText, fieldName);
    auto *item = field ? qobject_cast<QQuickItem *>(field->object()) : nullptr;
    if (!item)
        return false;
    item->forceActiveFocus();
    for (const QChar character : text)
        QTest::keyClick(m_session->window(), character.toLatin1());
    return true;
}

void tst_journey::screenshot(const QString &name, int settleMs)
{
    // Let bindings and animations settle before the picture.
    if (settleMs > 0)
        QTest::qWait(settleMs);
    const QString file = QString("%1/%2-%3.png")
                             .arg(m_screenshots)
                             .arg(QDir(m_screenshots).count() - 1, 2, 10, QChar('0'))
                             .arg(name);
    QVERIFY2(m_session->window()->grabWindow().save(file), qPrintable(file));
}

// Every control on screen can be told apart by a screen reader.
void tst_journey::expectEveryControlNamed()
{
    const QStringList problems = AccessibilityAudit::problems(m_session->window()->contentItem());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void tst_journey::firstStartShowsInitializingThenOnboarding()
{
    // Before the event loop has run once: the checks have only just started.
    QVERIFY(find(QAccessible::StaticText, "Initializing..."));
    // The first frame on screen, whatever it shows by then (the checks take milliseconds); a
    // picture taken before it would show the scene before its first layout pass.
    QSignalSpy firstFrame(m_session->window(), &QQuickWindow::frameSwapped);
    QVERIFY(firstFrame.wait(kSlow));
    screenshot("first-frame", 0);

    QVERIFY(waitFor(QAccessible::Button, "Next"));
    QVERIFY(!find(QAccessible::StaticText, "Initializing..."));
    // The first page's figures are this home's, measured by the preview it starts: the caches
    // a clean would take, not the Trash.
    QVERIFY(waitFor(QAccessible::StaticText, "4.7 MB"));
    QVERIFY(waitFor(QAccessible::StaticText, "3 files"));
    QVERIFY(!find(QAccessible::StaticText, "Measuring…"));
    screenshot("onboarding");
    expectEveryControlNamed();
}

void tst_journey::onboardingPreviewsAndGetsStarted()
{
    // Through the story pages, one at a time, to the last page, which previews this computer.
    for (int page = 1; page < 5; ++page) {
        QVERIFY(waitFor(QAccessible::ProgressBar, QString("Page %1 of 5").arg(page)));
        QVERIFY(press(QAccessible::Button, "Next"));
    }
    QVERIFY(waitFor(QAccessible::ProgressBar, "Page 5 of 5"));
    QVERIFY(waitFor(QAccessible::Button, "Get Started"));
    // The preview ran on the fixture: what a clean would take, the Trash named apart.
    QVERIFY(waitFor(QAccessible::StaticText, "2 items can be cleaned"));
    QVERIFY(waitFor(QAccessible::StaticText, "4.7 MB"));
    QVERIFY(waitFor(QAccessible::StaticText, "and 1 MB in the Trash, not chosen"));
    screenshot("onboarding-preview");
    expectEveryControlNamed();
    // Nothing is removed by looking.
    for (const QString &path : m_cacheFixture)
        QVERIFY2(QFile::exists(home(path)), qPrintable(path));

    // The page shows the usage-data choice, on; nothing has left this computer yet.
    QAccessibleInterface *share = waitFor(QAccessible::CheckBox, "Share anonymous usage data");
    QVERIFY(share);
    QVERIFY(share->state().checked);
    TelemetryRoutes *analytics = m_server->routes<TelemetryRoutes>();
    QCOMPARE(analytics->receivedSignals().size(), 0);

    QVERIFY(press(QAccessible::Button, "Get Started"));
    QVERIFY(waitFor(QAccessible::Button, "Send Code"));
    // Gone on with sharing on: what waited since the launch arrives.
    QTRY_VERIFY_WITH_TIMEOUT(!analytics->receivedSignals().isEmpty(), kSlow);
    QCOMPARE(analytics->receivedSignals().first().signal.value("type").toString(), "app.launched");
    QVERIFY(!find(QAccessible::Button, "Next"));
    screenshot("sign-in");
    expectEveryControlNamed();
}

void tst_journey::signInWithTheMailedCode()
{
    QVERIFY(type("Email Address", kEmail));
    QVERIFY(press(QAccessible::Button, "Send Code"));
    QVERIFY(waitFor(QAccessible::Button, "Verify Code"));
    Outbox &outbox = m_server->routes<AuthRoutes>()->outbox();
    std::optional<QString> code;
    QTRY_VERIFY_WITH_TIMEOUT((code = outbox.latestCode(kEmail)).has_value(), kSlow);
    screenshot("code-sent");

    QVERIFY(type("Verification Code", *code));
    QVERIFY(press(QAccessible::Button, "Verify Code"));
    QVERIFY(waitFor(QAccessible::PageTab, "Clean"));
    QVERIFY(find(QAccessible::PageTab, "Uninstall"));
    QVERIFY(find(QAccessible::PageTab, "Account"));
    QVERIFY(waitFor(QAccessible::Button, "Preview Clean (Dry Run)"));
    screenshot("tabs");
    expectEveryControlNamed();
}

void tst_journey::previewShowsTheRealNumbers()
{
    QVERIFY(press(QAccessible::Button, "Preview Clean (Dry Run)"));
    QVERIFY(waitFor(QAccessible::StaticText, "Preview Complete"));
    // The figures are those of what a clean would take: the caches, not the Trash, which stays
    // unchosen until someone chooses it. They follow the choices once the plan is read, which
    // may come a moment after the status line.
    QVERIFY(waitFor(QAccessible::StaticText, "4.7 MB"));
    QVERIFY(waitFor(QAccessible::StaticText, "3 files"));
    screenshot("clean-preview");
    expectEveryControlNamed();
    for (const QString &path : m_cacheFixture)
        QVERIFY2(QFile::exists(home(path)), qPrintable(path));
}

void tst_journey::cleanNowRemovesExactlyTheCaches()
{
    QStringList before = filesBelow(m_home->path());
    for (const QString &path : m_cacheFixture)
        QVERIFY2(before.removeOne(path), qPrintable(path));

    // Clean Now asks first, with the total of the shown choice; nothing goes before the answer.
    QVERIFY(press(QAccessible::Button, "Clean Now"));
    QVERIFY(waitFor(QAccessible::Button, "Delete"));
    const QStringList shown = AccessibilityAudit::describe(m_session->window());
    static const QRegularExpression title(
        R"(^\s*Heading "Permanently delete \S+ \S+ in 2 items\?"$)");
    QVERIFY2(!shown.filter(title).isEmpty(), qPrintable(shown.join('\n')));
    QVERIFY(find(QAccessible::StaticText, "This cannot be undone."));
    screenshot("clean-confirm");
    expectEveryControlNamed();
    for (const QString &path : m_cacheFixture)
        QVERIFY2(QFile::exists(home(path)), qPrintable(path));

    QVERIFY(press(QAccessible::Button, "Delete"));
    QVERIFY(waitFor(QAccessible::StaticText, "Clean Complete"));
    // The card slides in as the progress card leaves: its figures come on screen a moment later.
    QVERIFY(waitFor(QAccessible::StaticText, "4.7 MB"));
    screenshot("clean-done");

    QStringList after = filesBelow(m_home->path());
    for (const QString &path : m_cacheFixture)
        QVERIFY2(!after.contains(path), qPrintable(path));
    // Everything else is still there (the application may have added files of its own).
    for (const QString &path : before)
        QVERIFY2(after.contains(path), qPrintable(path + " was removed"));
    // The emptied folders themselves stay.
    QVERIFY(QFileInfo(home(".cache/thumbnails")).isDir());
    QVERIFY(QFileInfo(home(".local/share/Trash/files")).isDir());
}

void tst_journey::uninstallRemovesOneApplication()
{
    QVERIFY(press(QAccessible::PageTab, "Uninstall"));
    QVERIFY(waitFor(QAccessible::CheckBox, "Beta"));
    QVERIFY(find(QAccessible::CheckBox, "Alpha"));
    screenshot("uninstall-list");
    expectEveryControlNamed();

    QVERIFY(press(QAccessible::CheckBox, "Alpha"));
    QVERIFY(press(QAccessible::Button, "Uninstall Selected (1)"));
    QVERIFY(waitFor(QAccessible::Button, "Uninstall"));
    screenshot("uninstall-confirm");
    expectEveryControlNamed();
    QVERIFY(press(QAccessible::Button, "Uninstall"));

    QVERIFY(waitFor(QAccessible::StaticText, "1 app moved to the Trash"));
    QVERIFY(!QFile::exists(home("Applications/Alpha.AppImage")));
    // It can be put back from the file manager: the Trash holds it with its .trashinfo.
    QVERIFY(QFile::exists(home(".local/share/Trash/files/Alpha.AppImage")));
    QVERIFY(QFile::exists(home(".local/share/Trash/info/Alpha.AppImage.trashinfo")));
    QVERIFY(QFile::exists(home("Applications/Beta.AppImage")));
    // The list reloads after the removal: the one application left, unmarked.
    QTRY_VERIFY_WITH_TIMEOUT(!find(QAccessible::CheckBox, "Alpha"), kSlow);
    QAccessibleInterface *beta = waitFor(QAccessible::CheckBox, "Beta");
    QVERIFY(beta);
    QVERIFY(!beta->state().checked);
    QVERIFY(find(QAccessible::Button, "Uninstall Selected (0)"));
    screenshot("uninstall-done");
}

void tst_journey::signOutReturnsToSignIn()
{
    QVERIFY(press(QAccessible::PageTab, "Account"));
    QVERIFY(waitFor(QAccessible::StaticText, kEmail));
    screenshot("account");
    expectEveryControlNamed();

    QVERIFY(press(QAccessible::Button, "Sign Out"));
    QVERIFY(waitFor(QAccessible::Button, "Send Code"));
    QVERIFY(!find(QAccessible::PageTab, "Clean"));
    screenshot("signed-out");
}

void tst_journey::restartSkipsOnboarding()
{
    launch();
    QVERIFY(waitFor(QAccessible::Button, "Send Code"));
    QVERIFY(!find(QAccessible::Button, "Next"));
    screenshot("restarted");

    // The launches and screens of both runs reached the analytics stand-in.
    QStringList types;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            types.clear();
            for (const auto &received : m_server->routes<TelemetryRoutes>()->receivedSignals())
                types << received.signal.value("type").toString();
            return types.count("app.launched") == 2;
        }(),
        kSlow);
    QVERIFY2(types.contains("screen.viewed"), qPrintable(types.join(", ")));
}

QTEST_MAIN(tst_journey)
#include "tst_journey.moc"
