#include "testsandbox.h"

#include "authroutes.h"
#include "contentviewmodel.h"
#include "devserver.h"
#include "legallinks.h"
#include "memorysessionstore.h"
#include "moleservice.h"
#include "settingsopener.h"
#include "supabaseservice.h"
#include "telemetryroutes.h"
#include "telemetryservice.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSettings>

namespace {

QTemporaryDir &sandboxDir()
{
    static QTemporaryDir dir;
    return dir;
}

template <typename T> T *ownedByJavaScript(T *object)
{
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}

QCoro::Task<> signInAnonymously(QPointer<SupabaseService> service)
{
    const std::expected<AuthSession, Error> session =
        co_await service->client().signInAnonymously();
    if (service && session)
        co_await service->loadCurrentUser();
}

} // namespace

void TestSandbox::enterSandbox()
{
    const QString home = sandboxDir().path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_STATE_HOME", (home + "/.local/state").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/.run").toUtf8());
    // No browser counts as running, whatever the machine runs.
    qputenv("QUENVALE_CLEAN_RUNNING", "");
    for (const char *sub : {"/.cache", "/.local/share", "/.local/state", "/.config", "/.run",
                            "/resources", "/Applications"})
        QDir().mkpath(home + sub);
    QFile::setPermissions(home + "/.run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QUENVALE_RESOURCES_DIR", (home + "/resources").toUtf8());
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

void TestSandbox::writeCleanScript(const QString &body)
{
    const QString path = resourcesDir() + "/clean.sh";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSandbox::makeFile(const QString &path, int bytes)
{
    const QString full = QDir(home()).filePath(path);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray(bytes, 'x'));
}

bool TestSandbox::exists(const QString &path) const
{
    return QFileInfo::exists(QDir(home()).filePath(path));
}

void TestSandbox::removeAll(const QString &path)
{
    const QString full = QDir(home()).filePath(path);
    if (QFileInfo(full).isDir())
        QDir(full).removeRecursively();
    else
        QFile::remove(full);
}

MoleService *TestSandbox::makeMoleService()
{
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.resourcesDir = resourcesDir();
    profile.applicationsFolder = applicationsDir();
    // Never the real password prompt: a tool that does not exist fails to start.
    profile.privilegedTool = home() + "/no-privileged-tool";
    return ownedByJavaScript(new MoleService(profile));
}

SupabaseService *TestSandbox::makeSupabaseService()
{
    DevServer &dev = server();
    return ownedByJavaScript(new SupabaseService(BackendConfig{dev.baseUrl(), dev.options().apiKey},
                                                 std::make_shared<MemorySessionStore>()));
}

ContentViewModel *TestSandbox::makeContentViewModel()
{
    auto *mole = makeMoleService();
    auto *account = makeSupabaseService();
    QQmlEngine::setObjectOwnership(mole, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(account, QQmlEngine::CppOwnership);
    return ownedByJavaScript(new ContentViewModel(mole, account));
}

void TestSandbox::signInWithoutEmail(SupabaseService *service)
{
    if (service)
        signInAnonymously(service);
}

DevServer &TestSandbox::server()
{
    if (!m_server) {
        DevServerOptions options;
        options.port = 0;
        options.printCodes = false;
        m_server = std::make_unique<DevServer>(options);
        if (!m_server->listen())
            qFatal("the devserver could not listen on loopback");
        qputenv("QUENVALE_ANALYTICS_URL", m_server->baseUrl().toString().toUtf8() + "/v2/");
        TelemetryService::configure(QStringLiteral(QUENVALE_ANALYTICS_APP_ID));
    }
    return *m_server;
}

QString TestSandbox::devServerUrl()
{
    return server().baseUrl().toString();
}

QString TestSandbox::latestCode(const QString &email)
{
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

namespace {

QStringList &legalLinksOpened()
{
    static QStringList opened;
    return opened;
}

} // namespace

void TestSandbox::recordLegalLinks()
{
    legalLinksOpened().clear();
    LegalLinks::setUrlOpener([](const QUrl &url) {
        legalLinksOpened() << url.toString();
        return true;
    });
}

QStringList TestSandbox::openedLegalLinks() const
{
    return legalLinksOpened();
}

MoleService *TestSandbox::makeMoleServiceWithoutFullDiskAccess()
{
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.resourcesDir = resourcesDir();
    profile.applicationsFolder = applicationsDir();
    profile.privilegedTool = home() + "/no-privileged-tool";
    profile.fullDiskAccessProbe = home() + "/no-such-folder";
    profile.settingsDeepLink = PlatformProfile::forMacOS().settingsDeepLink;
    return ownedByJavaScript(new MoleService(profile));
}

namespace {

QStringList &settingsLinksOpened()
{
    static QStringList opened;
    return opened;
}

} // namespace

void TestSandbox::recordSettingsLinks()
{
    settingsLinksOpened().clear();
    SettingsOpener::setUrlOpener([](const QUrl &url) {
        settingsLinksOpened() << url.toString();
        return true;
    });
}

QStringList TestSandbox::openedSettingsLinks() const
{
    return settingsLinksOpened();
}
