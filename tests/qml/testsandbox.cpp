// The Qt Quick tests' sandbox: its home folder, fixture files, services and recorded links.
#include "testsandbox.h"

#include "../unit/packagekitharness.h"
#include "../unit/testsupport.h"
#include "accessibilityaudit.h"
#include "appcastroutes.h"
#include "authroutes.h"
#include "contentviewmodel.h"
#include "devserver.h"
#include "memorysessionstore.h"
#include "messageboxupdatepresenter.h"
#include "moleservice.h"
#include "pseudoaudit.h"
#include "pseudotranslator.h"
#include "supabaseservice.h"
#include "telemetryroutes.h"
#include "updaterservice.h"
#include "workspace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>

namespace {

// The folder is a function-local static: it is created on the first call and the same path is
// returned for the whole run. QTemporaryDir removes it when it is destroyed at program exit.
QTemporaryDir &sandboxDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Hands the object to the QML engine's collector, so a factory's result lives as long as the
// test's JavaScript holds it. It returns the same pointer, so a new-expression can be wrapped in
// place.
template <typename T> T *ownedByJavaScript(T *object)
{
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}

// The QPointer is kept in the coroutine frame. If the service is deleted while the sign-in reply
// is awaited, the check below finds it null and loadCurrentUser is skipped.
QCoro::Task<> signInAnonymously(QPointer<SupabaseService> service)
{
    const std::expected<AuthSession, Error> session =
        co_await service->client().signInAnonymously();
    // A failed sign-in changes nothing further; the user is loaded only when a session came back
    // and the service still exists.
    if (service && session)
        co_await service->loadCurrentUser();
}

// Every link the workspace was asked to open since recording (re)started.
QStringList &recordedLinks()
{
    // Static, so every TestSandbox instance and both the legal and the settings accessors read the
    // one list.
    static QStringList opened;
    return opened;
}

// taken: whether the opener says something opened them.
void recordLinks(bool taken = true)
{
    // Clearing comes first, so a test sees only links opened after its own call.
    recordedLinks().clear();
    // The opener replaces the workspace's process-wide one. taken is captured by value, so
    // refuseLinks (false) and recordLinks (true) change only what the opener reports; both keep
    // recording.
    Workspace::setUrlOpener([taken](const QUrl &url) {
        recordedLinks() << url.toString();
        return taken;
    });
}

} // namespace

// Runs from applicationAvailable, before any QML engine or graphics exist, so every variable set
// here is already in place when the engine and the cleaner read it. The first sandboxDir() call
// here creates the temporary folder.
void TestSandbox::enterSandbox()
{
    const QString home = sandboxDir().path();
    TestSupport::pointHomeAt(home);
    // No browser counts as running, whatever the machine runs.
    qputenv("QUENVALE_CLEAN_RUNNING", "");
    // The real cleaner also reads CARGO_HOME; it must not lead out of the sandbox.
    qputenv("CARGO_HOME", QFile::encodeName(home + "/.cargo"));
    // The graphics stack and the QML engine keep caches in the cache folder the real cleaner
    // empties; they go elsewhere, so that it finds exactly what a test put there.
    qputenv("MESA_SHADER_CACHE_DIR", QFile::encodeName(home + "/.run/mesa"));
    qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    // Both folders exist before any test or fixture profile writes into them.
    for (const char *sub : {"/resources", "/Applications"})
        QDir().mkpath(home + sub);
    qputenv("QUENVALE_RESOURCES_DIR", (home + "/resources").toUtf8());
    // No test opens the real browser, mail program or settings, whether it records links or not.
    recordLinks();
}

TestSandbox::TestSandbox(QObject *parent) : QObject(parent) {}
TestSandbox::~TestSandbox() = default;

QString TestSandbox::home() const
{
    return sandboxDir().path();
}

QString TestSandbox::resourcesDir() const
{
    return home() + "/resources";
}

QString TestSandbox::applicationsDir() const
{
    return home() + "/Applications";
}

// Overwrites resources/clean.sh with the body and a closing newline.
void TestSandbox::writeCleanScript(const QString &body)
{
    TestSupport::writeScript(resourcesDir() + "/clean.sh", body.toUtf8() + "\n");
}

void TestSandbox::makeFile(const QString &path, int bytes)
{
    TestSupport::makeFile(QDir(home()).filePath(path), bytes);
}

// QDir::filePath returns an absolute path unchanged, so only relative paths land under home. The
// copy is needed because replace() changes its string. Example: "Exec=%HOME%/bin/x" becomes
// "<home>/bin/x". A file that cannot be opened is skipped without a report.
void TestSandbox::writeText(const QString &path, const QString &text)
{
    const QString full = QDir(home()).filePath(path);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QString(text).replace(QLatin1String("%HOME%"), home()).toUtf8());
}

bool TestSandbox::makeLink(const QString &target, const QString &path)
{
    const QString full = QDir(home()).filePath(path);
    QDir().mkpath(QFileInfo(full).absolutePath());
    // The target is stored exactly as given, so a relative target resolves from the link's own
    // folder. Returns QFile::link's result.
    return QFile::link(target, full);
}

bool TestSandbox::exists(const QString &path) const
{
    return QFileInfo::exists(QDir(home()).filePath(path));
}

void TestSandbox::removeAll(const QString &path)
{
    // A folder is removed with its contents, anything else as a single file; no result is returned
    // either way.
    const QString full = QDir(home()).filePath(path);
    if (QFileInfo(full).isDir())
        QDir(full).removeRecursively();
    else
        QFile::remove(full);
}

// Example: days 3 sets the modification time to now minus three days. A failure ends the whole run
// with qFatal, so no test goes on with a file of the wrong age.
void TestSandbox::makeOld(const QString &path, int days)
{
    QFile file(QDir(home()).filePath(path));
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime::currentDateTime().addDays(-days),
                          QFileDevice::FileModificationTime))
        qFatal("cannot age %s", qPrintable(file.fileName()));
}

MoleService *TestSandbox::makeRealMoleService()
{
    // The script straight from the source tree, as a program run from the build uses it; HOME,
    // every XDG_* folder and CARGO_HOME already point into the sandbox (enterSandbox).
    PlatformProfile profile = TestSupport::fixtureProfile(home());
    // The build's source resources replace the sandbox folder, so this service runs the shipped
    // cleaner script.
    profile.resourcesDir = QStringLiteral(QUENVALE_SOURCE_RESOURCES_DIR);
    return ownedByJavaScript(new MoleService(profile));
}

MoleService *TestSandbox::makeMoleService()
{
    // Resources and applications as resourcesDir() and applicationsDir() name them; never the
    // real password prompt: the privileged tool does not exist and fails to start.
    return ownedByJavaScript(new MoleService(TestSupport::fixtureProfile(home())));
}

SupabaseService *TestSandbox::makeSupabaseService()
{
    DevServer &dev = server();
    // Each call makes a service with its own in-memory session store, so sessions never pass
    // between services; all of them talk to this sandbox's one devserver.
    return ownedByJavaScript(new SupabaseService(BackendConfig{dev.baseUrl(), dev.options().apiKey},
                                                 std::make_shared<MemorySessionStore>()));
}

ContentViewModel *TestSandbox::makeContentViewModel()
{
    auto *mole = makeMoleService();
    auto *account = makeSupabaseService();
    // The services go back to C++ ownership so the collector does not free them on its own; only
    // the returned view model is JavaScript-owned. The same holds in makeRealContentViewModel.
    QQmlEngine::setObjectOwnership(mole, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(account, QQmlEngine::CppOwnership);
    return ownedByJavaScript(new ContentViewModel(mole, account));
}

ContentViewModel *TestSandbox::makeRealContentViewModel()
{
    auto *mole = makeRealMoleService();
    auto *account = makeSupabaseService();
    QQmlEngine::setObjectOwnership(mole, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(account, QQmlEngine::CppOwnership);
    return ownedByJavaScript(new ContentViewModel(mole, account));
}

void TestSandbox::signInWithoutEmail(SupabaseService *service)
{
    // The coroutine is started and not awaited: the call returns at once and the sign-in ends
    // later in the event loop, so a test must wait for the service to change. A null service does
    // nothing.
    if (service)
        signInAnonymously(service);
}

DevServer &TestSandbox::server()
{
    // The server is started lazily and kept for this sandbox's lifetime. If it cannot listen, the
    // run ends; otherwise analytics are sent to it.
    if (!m_server) {
        m_server = TestSupport::startDevServer();
        if (!m_server)
            qFatal("the devserver could not listen on loopback");
        TestSupport::sendAnalyticsTo(*m_server);
    }
    return *m_server;
}

QString TestSandbox::devServerUrl()
{
    return server().baseUrl().toString();
}

QString TestSandbox::latestCode(const QString &email)
{
    // An address with no mailed code gives an empty string.
    return server().routes<AuthRoutes>()->outbox().latestCode(email).value_or(QString());
}

QStringList TestSandbox::receivedSignalTypes()
{
    QStringList types;
    for (const auto &received : server().routes<TelemetryRoutes>()->receivedSignals())
        types << received.signal.value("type").toString();
    return types;
}

QVariant TestSandbox::setting(const QString &key) const
{
    // A default-constructed QSettings uses the organization and application names
    // configureApplication set, so it reads the application's own store.
    return QSettings().value(key);
}

void TestSandbox::setSetting(const QString &key, const QVariant &value)
{
    QSettings().setValue(key, value);
}

void TestSandbox::clearSettings()
{
    QSettings().clear();
}

void TestSandbox::recordLegalLinks()
{
    recordLinks();
}

QStringList TestSandbox::openedLegalLinks() const
{
    return recordedLinks();
}

void TestSandbox::refuseLinks()
{
    recordLinks(false);
}

QString TestSandbox::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

UpdaterService *TestSandbox::makeUpdaterService(const QString &version, const QString &notesHtml)
{
    QList<AppcastRoutes::Item> items;
    // With an empty version the feed has no items. Example: version "2.0.0" gives title "Version
    // 2.0.0" and enclosure "<devserver>/downloads/Quenvale-2.0.0.zip".
    if (!version.isEmpty()) {
        AppcastRoutes::Item item;
        item.title = "Version " + version;
        item.version = version;
        item.shortVersionString = version;
        item.descriptionHtml = notesHtml;
        item.enclosureUrl = devServerUrl() + "/downloads/Quenvale-" + version + ".zip";
        items << item;
    }
    server().routes<AppcastRoutes>()->setItems(items);
    // Stamping the last check as now keeps the scheduled check from running during the test (see
    // the header).
    QSettings().setValue(Updater::lastCheckKey, QDateTime::currentDateTimeUtc());
    UpdaterConfiguration configuration;
    // The running version is fixed, so whether an update shows depends only on the version the
    // test passes.
    configuration.currentVersion = QStringLiteral("1.0.0");
    configuration.feedUrl = devServerUrl() + "/appcast.xml";
    configuration.presenter = std::make_shared<MessageBoxUpdatePresenter>();
    return ownedByJavaScript(new UpdaterService(configuration));
}

MoleService *TestSandbox::makeMoleServiceWithoutFullDiskAccess()
{
    PlatformProfile profile = TestSupport::fixtureProfile(home());
    // This folder is never created under home, so the probe finds no access. The macOS deep link
    // gives the service a pane to open on any host.
    profile.fullDiskAccessProbe = home() + "/no-such-folder";
    profile.settingsDeepLink = PlatformProfile::forMacOS().settingsDeepLink;
    return ownedByJavaScript(new MoleService(profile));
}

void TestSandbox::recordSettingsLinks()
{
    recordLinks();
}

QStringList TestSandbox::openedSettingsLinks() const
{
    return recordedLinks();
}

QStringList TestSandbox::accessibilityProblems(QQuickItem *item)
{
    return AccessibilityAudit::problems(item);
}

bool TestSandbox::hasAccessible(QQuickItem *item, int role, const QString &name)
{
    // A null item or an element not found gives false.
    return item && AccessibilityAudit::find(item->window(), QAccessible::Role(role), name);
}

QStringList TestSandbox::accessibleTree(QQuickItem *item)
{
    return item ? AccessibilityAudit::describe(item->window()) : QStringList();
}

bool TestSandbox::doAccessibleAction(QQuickItem *item, int role, const QString &name,
                                     const QString &action)
{
    // Any action other than "press" or "toggle" leaves actionName empty, so the result is false.
    QString actionName;
    if (action == QLatin1String("press"))
        actionName = QAccessibleActionInterface::pressAction();
    else if (action == QLatin1String("toggle"))
        actionName = QAccessibleActionInterface::toggleAction();
    QAccessibleInterface *element =
        item ? AccessibilityAudit::find(item->window(), QAccessible::Role(role), name) : nullptr;
    return !actionName.isEmpty() && AccessibilityAudit::perform(element, actionName);
}

bool TestSandbox::pseudoTranslation()
{
    // Only the exact value 1 turns the pseudo language on; unset or other values leave it off.
    return qEnvironmentVariableIntValue("QUENVALE_PSEUDO_TRANSLATION") == 1;
}

void TestSandbox::installPseudoTranslationIfAsked()
{
    // Installed last, it answers before every other translation.
    if (pseudoTranslation())
        QCoreApplication::installTranslator(new PseudoTranslator(qApp));
}

QString TestSandbox::translated(const QString &text) const
{
    // The text goes through the installed translators under the "TestSandbox" context.
    return QCoreApplication::translate("TestSandbox", text.toUtf8().constData());
}

QStringList TestSandbox::pseudoProblems(QQuickItem *item, const QStringList &dataWords)
{
    return PseudoAudit::problems(item, dataWords);
}

// Members are destroyed in reverse order, so standIn goes before the bus it is attached to.
struct TestSandbox::Packages {
    PackageKitHarness::PrivateBus bus;
    std::unique_ptr<PackageKitHarness::StandIn> standIn;
};

void TestSandbox::servePackages()
{
    using namespace PackageKitHarness;
    const QString root = home();
    writeEntry(root, QStringLiteral("libreoffice-writer.desktop"),
               "Name=LibreOffice Writer\nExec=lowriter %U\nIcon=libreoffice-writer\n");
    writeEntry(root, QStringLiteral("gimp.desktop"), "Name=GIMP\nExec=gimp-2.10 %U\nIcon=gimp\n");
    writeEntry(root, QStringLiteral("xterm.desktop"), "Name=XTerm\nExec=xterm\nIcon=xterm\n");
    // The stand-in answers with the system's own paths; the entries are under root.
    const QString apps = QStringLiteral("/usr/share/applications/");
    // Package entries carry the system application paths while the desktop files lie under root,
    // as the comment above says.
    constexpr uint office = 19, graphics = 12, system = 27; // PackageKit's group numbers
    const QJsonArray packages{
        package(QStringLiteral("libreoffice-writer;4:7.4.7-1;amd64;installed:debian"), office,
                42'300'000, {apps + "libreoffice-writer.desktop"},
                {QStringLiteral("libreoffice-help-de;4:7.4.7-1;all;installed:debian")}),
        package(QStringLiteral("libreoffice-help-de;4:7.4.7-1;all;installed:debian"), office,
                9'800'000, {}),
        package(QStringLiteral("gimp;2.10.34-1;amd64;installed:debian"), graphics, 123'000'000,
                {apps + "gimp.desktop"}),
        package(QStringLiteral("xterm;379-1;amd64;installed:debian"), system, 1'400'000,
                {apps + "xterm.desktop"}),
    };
    // Kept in m_packages, so the bus and standIn live until the sandbox is destroyed or
    // servePackages runs again, which replaces them.
    auto served = std::make_shared<Packages>();
    served->standIn = std::make_unique<StandIn>(
        served->bus.address(), writeFixture(root + QStringLiteral("/packages.json"), packages),
        root);
    // Set after the bus exists; only services created from here on read this address.
    qputenv("QUENVALE_PACKAGEKIT_BUS", served->bus.address().toUtf8());
    m_packages = served;
}
