// A stand-in for packagekitd on a private bus: the calls Quenvale makes, answered from a fixture
// of installed packages, each call written down with its arguments for the tests to read, and
// switches that make it fail the ways the real one can.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class PackageKitStandIn : public QDBusVirtualObject {
    Q_OBJECT

public:
    struct Package {
        QString id;
        QString summary;
        uint group = 0;
        quint64 size = 0;
        QStringList files;
        // Ids of the packages that need this one: a removal takes them along.
        QStringList dependants;
        // apt refuses to remove these (Essential: yes).
        bool essential = false;
        bool installed = true;
        QString name() const { return id.section(QLatin1Char(';'), 0, 0); }
    };

    struct Switches {
        // The real removal is refused as polkit refuses a wrong password.
        bool refuseAuthorisation = false;
        // The real removal fails: a program of the package is running.
        bool packageInUse = false;
        // The stand-in quits in the middle of this method ("RemovePackages" is the real removal,
        // "simulate" the simulated one).
        QString vanishDuring;
        // This method's transaction never finishes.
        QString hangDuring;
        // The real removal says it succeeded and leaves the package installed.
        bool keepInstalled = false;
        // Packages that count as essential whatever the fixture says.
        QStringList systemPackages;
        // Resolve and SearchFiles that find nothing end with an error, as some backends do.
        bool nothingFoundIsError = false;
        // The backend cannot tell which packages are applications (no application filter).
        bool noApplicationFilter = false;
    };

    PackageKitStandIn(QDBusConnection bus, QString backend, QList<Package> packages,
                      QString systemRoot, QString logPath, Switches switches);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    struct Transaction {
        QString path;
        uint status = 1; // waiting
        uint percentage = 101;
    };

    void record(const QDBusMessage &message);
    bool handleProperties(const QDBusMessage &message);
    bool handleRoot(const QDBusMessage &message);
    bool handleTransaction(const QDBusMessage &message);
    void run(const QString &path, const QDBusMessage &message);
    void searchFiles(const QString &path, quint64 filter, const QStringList &values);
    void getFiles(const QString &path, const QStringList &ids);
    void getPackages(const QString &path, quint64 filter);
    void getDetails(const QString &path, const QStringList &ids);
    void resolve(const QString &path, const QStringList &names);
    void removePackages(const QString &path, quint64 flags, const QStringList &ids, bool allowDeps,
                        bool interactive);

    // Signals go out one after the other, each a moment after the last, as a daemon's would.
    void later(std::function<void()> step);
    void emitSignal(const QString &path, const QString &name, const QVariantList &arguments);
    void setProgress(const QString &path, uint status, uint percentage);
    void package(const QString &path, uint info, const Package &package);
    void error(const QString &path, uint code, const QString &details);
    void finished(const QString &path, uint exit);
    Package *find(const QString &id);
    QList<Package *> removalSet(const QStringList &ids);
    void vanish();

    QDBusConnection m_bus;
    QString m_backend;
    QList<Package> m_packages;
    QString m_systemRoot;
    QFile m_log;
    Switches m_switches;
    QHash<QString, Transaction> m_transactions;
    int m_created = 0;
    int m_queued = 0;
};
