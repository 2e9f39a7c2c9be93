// Shared helpers for the tests: sandboxes, fixture scripts and folders, captured diagnostic lines,
// a keychain that locks, a server that never answers, and an in-process devserver.
#pragma once

#include "appinfo.h"
#include "autherror.h"
#include "diagnostics.h"
#include "memorysessionstore.h"
#include "platformprofile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtGlobal>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#if defined(Q_OS_LINUX)
#include <sched.h>
#include <sys/mount.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#if __has_include("devserver.h")
#include "devserver.h"
#include "telemetryservice.h"
#endif

namespace TestSupport {

// HOME and the XDG_* folders under it, as each variable names them: together they decide where a
// program reads and writes the user's files.
inline constexpr std::array<std::pair<const char *, const char *>, 6> homeFolders = {{
    {"HOME", ""},
    {"XDG_CACHE_HOME", "/.cache"},
    {"XDG_DATA_HOME", "/.local/share"},
    {"XDG_STATE_HOME", "/.local/state"},
    {"XDG_CONFIG_HOME", "/.config"},
    {"XDG_RUNTIME_DIR", "/.run"},
}};

// Points HOME and every XDG_* folder into home and creates them. Tests whose whole process runs
// in one sandbox call it from initMain(), before the application object reads any of them.
inline void pointHomeAt(const QString &home)
{
    for (const auto &[name, sub] : homeFolders) {
        qputenv(name, QFile::encodeName(home + QLatin1String(sub)));
        QDir().mkpath(home + QLatin1String(sub));
    }
    // Qt warns about (and rewrites) a runtime folder that others may read.
    QFile::setPermissions(home + "/.run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Points HOME and every XDG_* folder into a temporary directory for the object's lifetime, so
// nothing a test runs can reach the real user's files.
class SandboxHome {
public:
    SandboxHome()
    {
        for (const auto &[name, sub] : homeFolders)
            m_saved.append({name, qgetenv(name)});
        pointHomeAt(m_dir.path());
    }
    ~SandboxHome()
    {
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name.constData()) : qputenv(name.constData(), value);
    }
    QString path() const { return m_dir.path(); }
    QString cache() const { return m_dir.path() + "/.cache"; }

private:
    QTemporaryDir m_dir;
    QList<std::pair<QByteArray, QByteArray>> m_saved;
};

// Writes an executable shell script and gives its path.
inline QString writeScript(const QString &path, const QByteArray &body, bool executable = true)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write("#!/bin/sh\n" + body);
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    if (executable)
        permissions |= QFile::ExeOwner | QFile::ExeGroup;
    file.setPermissions(permissions);
    return path;
}

// A file of the given size filled with "x", its folders created as needed.
inline void makeFile(const QString &path, qint64 bytes = 100)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QByteArray(bytes, 'x'));
}

// A Flatpak deployment as flatpak itself leaves one: app/<id>/current -> x86_64/<branch>,
// x86_64/<branch>/active -> <commit> (64 hex digits), and in the commit folder the deploy record,
// the metadata naming the app, files/ and export/. Returns the commit folder.
inline QString makeFlatpakDeployment(const QString &installation, const QString &id,
                                     const QString &branch = QStringLiteral("stable"),
                                     const QString &commit = QString(64, QLatin1Char('a')))
{
    const QString app = installation + "/app/" + id;
    const QString deploy = app + "/x86_64/" + branch + "/" + commit;
    QDir().mkpath(deploy + "/files");
    QDir().mkpath(deploy + "/export");
    makeFile(deploy + "/deploy", 200);
    QFile metadata(deploy + "/metadata");
    if (!metadata.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(metadata.fileName()));
    metadata.write("[Application]\nname=" + id.toUtf8() +
                   "\nruntime=org.freedesktop.Platform/x86_64/23.08\ncommand=run\n");
    QFile::link("x86_64/" + branch, app + "/current");
    QFile::link(commit, app + "/x86_64/" + branch + "/active");
    return deploy;
}

// A text file, its folders created as needed.
inline void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text);
}

// A desktop entry of an application with the given keys ("Name=Krita\nExec=...\n").
inline void writeEntry(const QString &path, const QByteArray &keys)
{
    writeText(path, "[Desktop Entry]\nType=Application\n" + keys);
}

// A symbolic link at link holding target as it is, its folders created as needed.
inline void makeLink(const QString &target, const QString &link)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    if (!QFile::link(target, link))
        qFatal("cannot link %s", qPrintable(link));
}

// Gives the process a mount namespace of its own, where a test may mount freely and the
// system's mounts stay as they are. Needs root, and must run before any thread starts (a test's
// initMain). True when the namespace is there.
inline bool enterPrivateMountNamespace()
{
#if defined(Q_OS_LINUX)
    return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
#else
    return false;
#endif
}

// Raw file-system fixtures by byte path, for names that are not text: a file of bytes size or
// with the given content (written, so it takes blocks), a folder, a symbolic link. A failure
// ends the test run.
inline void makeRawFile(const QByteArray &path, const QByteArray &content = "x")
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        qFatal("cannot write %s: %s", path.constData(), strerror(errno));
    if (::write(file, content.constData(), size_t(content.size())) != content.size())
        qFatal("cannot write %s", path.constData());
    ::close(file);
}

inline void makeRawFile(const QByteArray &path, qint64 bytes)
{
    makeRawFile(path, QByteArray(bytes, 'x'));
}

inline void makeRawFolder(const QByteArray &path, mode_t mode = 0755)
{
    if (::mkdir(path.constData(), mode) != 0)
        qFatal("cannot create %s: %s", path.constData(), strerror(errno));
}

inline void makeRawLink(const QByteArray &target, const QByteArray &path)
{
    if (::symlink(target.constData(), path.constData()) != 0)
        qFatal("cannot link %s", path.constData());
}

// A Linux profile whose resources are the given folder (which holds the cleaner script).
inline PlatformProfile profileWithResources(const QString &resources)
{
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.resourcesDir = resources;
    return profile;
}

// A Linux profile kept entirely inside root: the cleaner script in root/resources, the
// applications folder root/Applications, and a privileged tool that does not exist, so a removal
// that needs it fails to start instead of reaching the real password prompt.
inline PlatformProfile fixtureProfile(const QString &root)
{
    PlatformProfile profile = profileWithResources(root + "/resources");
    profile.applicationsFolder = root + "/Applications";
    profile.privilegedTool = root + "/no-privileged-tool";
    // Every place the Uninstall tool looks sits in root too: the system's own Flatpak and Snap
    // folders would make a listing depend on the machine.
    profile.appImageRoots = {profile.applicationsFolder};
    profile.systemFlatpakDir = root + "/var/lib/flatpak";
    profile.snapRoot = root + "/snap";
    profile.snapDesktopDir = root + "/var/lib/snapd/desktop/applications";
    profile.snapPackagesDir = root + "/var/lib/snapd/snaps";
    profile.systemRoot = root;
    profile.flatpakTool = root + "/no-flatpak-tool";
    profile.snapTool = root + "/no-snap-tool";
    // The home the leftovers and the Trash belong to is root as well.
    profile.homeDir = root;
    profile.configHome = root + "/.config";
    profile.dataHome = root + "/.local/share";
    profile.cacheHome = root + "/.cache";
    profile.stateHome = root + "/.local/state";
    profile.desktopEntriesDir = profile.dataHome + "/applications";
    profile.userFlatpakDir = profile.dataHome + "/flatpak";
    profile.libraryDir = root + "/Library";
    return profile;
}

// The names of the listed applications, in their order.
inline QStringList namesOf(const AppInfoList &apps)
{
    QStringList names;
    for (const AppInfo &app : apps)
        names << app.name;
    return names;
}

// A keychain that takes the session and then locks, as the real store reports it: every read
// after a write fails.
class LockingStore : public MemorySessionStore {
public:
    QCoro::Task<std::expected<QString, Error>> read(QString key) override
    {
        if (m_written)
            co_return std::unexpected(
                Error{AuthError::storeDomain, 0, QStringLiteral("The keychain is locked.")});
        co_return co_await MemorySessionStore::read(key);
    }
    QCoro::Task<std::expected<void, Error>> write(QString key, QString value) override
    {
        m_written = true;
        co_return co_await MemorySessionStore::write(key, value);
    }

private:
    bool m_written = false;
};

// A loopback server that accepts connections and reads requests but never answers: a request to
// it stays under way (a download that hangs, an upload in flight at quit).
class SilentServer : public QTcpServer {
public:
    SilentServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, socket] { received += socket->readAll(); });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    // Every byte the clients sent, and how many connections they opened.
    QByteArray received;
    int connections = 0;
};

// Collects every diagnostic line written while it lives.
class CapturedLog {
public:
    CapturedLog()
    {
        Diagnostics::setObserver([this](const QString &line) {
            QMutexLocker lock(&m_mutex);
            m_lines.append(line);
        });
    }
    ~CapturedLog() { Diagnostics::setObserver(nullptr); }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

#if __has_include("devserver.h")
// A devserver on a free loopback port that keeps the codes it mails out of the test's output.
inline DevServerOptions quietDevServerOptions()
{
    DevServerOptions options;
    options.port = 0;
    options.printCodes = false;
    return options;
}

// Starts an in-process devserver. Null (with the reason as a warning) when it cannot listen, so
// the caller's QVERIFY fails that case rather than the whole run.
inline std::unique_ptr<DevServer>
startDevServer(const DevServerOptions &options = quietDevServerOptions())
{
    auto server = std::make_unique<DevServer>(options);
    if (const std::expected<quint16, QString> port = server->listen(); !port) {
        qWarning("the devserver could not listen: %s", qPrintable(port.error()));
        return nullptr;
    }
    return server;
}

// Sends the shared analytics client's signals to the devserver's ingest (through the variable
// development uses) and configures it with the application's identifier.
inline void sendAnalyticsTo(const DevServer &server)
{
    qputenv("QUENVALE_ANALYTICS_URL", server.baseUrl().toString().toUtf8() + "/v2/");
    TelemetryService::configure(TelemetryService::applicationIdentifier());
}

// A loopback port nothing listens on: a devserver held it a moment ago and is gone.
inline quint16 deadLoopbackPort()
{
    DevServer gone(quietDevServerOptions());
    return gone.listen().value_or(0);
}
#endif

} // namespace TestSupport
