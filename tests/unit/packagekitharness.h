// A private bus with the stand-in PackageKit on it, a fixture system root of desktop entries and
// icons, and the calls the stand-in recorded: what the package tests run Quenvale against.
#pragma once

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace PackageKitHarness {

// A dbus-daemon of its own, on a socket in a temporary folder, ended with the object.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1"),
                               QStringLiteral("--address=unix:dir=") + m_socketDir.path()});
        m_daemon.start();
        if (!m_daemon.waitForStarted(10'000) || !m_daemon.waitForReadyRead(10'000))
            qFatal("dbus-daemon did not start");
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5'000);
    }
    QString address() const { return m_address; }

private:
    QTemporaryDir m_socketDir;
    QProcess m_daemon;
    QString m_address;
};

// The stand-in daemon serving a fixture on a bus; its call log is read back as JSON objects.
class StandIn {
public:
    StandIn(const QString &busAddress, const QString &fixture, const QString &systemRoot,
            const QStringList &switches = {})
        : m_log(m_logDir.filePath(QStringLiteral("calls.jsonl")))
    {
        m_process.setProgram(QStringLiteral(QUENVALE_PACKAGEKIT_STANDIN_PATH));
        m_process.setArguments(QStringList{"--bus", busAddress, "--fixture", fixture, "--root",
                                           systemRoot, "--log", m_log} +
                               switches);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10'000))
            qFatal("the stand-in did not start");
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10'000))
                qFatal("the stand-in did not come up");
        }
    }
    ~StandIn()
    {
        m_process.terminate();
        m_process.waitForFinished(5'000);
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    QList<QJsonObject> calls() const
    {
        QList<QJsonObject> all;
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return all;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                all << QJsonDocument::fromJson(line).object();
        }
        return all;
    }
    // The calls of one member, in order.
    QList<QJsonObject> callsTo(const QString &member) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &call : calls()) {
            if (call["member"].toString() == member)
                found << call;
        }
        return found;
    }
    // Member names of the transaction calls, in order ("SetHints", "SearchFiles", ...).
    QStringList members() const
    {
        QStringList names;
        for (const QJsonObject &call : calls())
            names << call["member"].toString();
        return names;
    }

private:
    QTemporaryDir m_logDir;
    QString m_log;
    QProcess m_process;
};

inline QJsonObject package(const QString &id, uint group, qint64 size, const QStringList &files,
                           const QStringList &dependants = {}, bool essential = false)
{
    return {{"id", id},
            {"summary", id.section(';', 0, 0) + " summary"},
            {"group", int(group)},
            {"size", double(size)},
            {"files", QJsonArray::fromStringList(files)},
            {"dependants", QJsonArray::fromStringList(dependants)},
            {"essential", essential}};
}

inline QString writeFixture(const QString &path, const QJsonArray &packages,
                            const QString &backend = QStringLiteral("apt"))
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QJsonDocument(QJsonObject{{"backend", backend}, {"packages", packages}}).toJson());
    return path;
}

// A desktop entry in the fixture system's applications folder.
inline void writeEntry(const QString &systemRoot, const QString &fileName, const QByteArray &body)
{
    const QString folder = systemRoot + "/usr/share/applications";
    QDir().mkpath(folder);
    QFile file(folder + '/' + fileName);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(fileName));
    file.write("[Desktop Entry]\nType=Application\n" + body);
}

} // namespace PackageKitHarness
