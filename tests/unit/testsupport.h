// Shared helpers for the unit tests: sandboxes, fixture scripts, captured diagnostic lines.
#pragma once

#include "diagnostics.h"
#include "platformprofile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace TestSupport {

// Points HOME and every XDG_* folder into a temporary directory for the object's lifetime, so
// nothing a test runs can reach the real user's files.
class SandboxHome {
public:
    SandboxHome()
    {
        const QStringList names = {"HOME",           "XDG_CACHE_HOME",  "XDG_DATA_HOME",
                                   "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"};
        for (const QString &name : names)
            m_saved.append({name.toUtf8(), qgetenv(name.toUtf8())});
        const QString home = m_dir.path();
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
        qputenv("XDG_STATE_HOME", (home + "/.local/state").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (home + "/.run").toUtf8());
        for (const char *sub : {"/.cache", "/.local/share", "/.local/state", "/.config", "/.run"})
            QDir().mkpath(home + sub);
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

// A Linux profile whose resources are the given folder (which holds the cleaner script).
inline PlatformProfile profileWithResources(const QString &resources)
{
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.resourcesDir = resources;
    return profile;
}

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

} // namespace TestSupport
