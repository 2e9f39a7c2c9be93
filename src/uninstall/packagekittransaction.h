// One PackageKit transaction, from CreateTransaction to Finished: its hints, the one method it
// runs, the packages, details and files it reports, its progress, and how it ended. It fails
// rather than waits for ever: the daemon leaving the bus, a transaction that stops reporting
// anything (except while the person is asked for a password), a D-Bus error, all end it.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

class PackageKitTransaction : public QObject {
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.PackageKit");
    static inline const QString rootInterface = QStringLiteral("org.freedesktop.PackageKit");
    // The daemon's own object; transactions live at paths of their own ("/12_abcdef").
    static inline const QString rootPath = QStringLiteral("/org/freedesktop/PackageKit");
    static inline const QString interface =
        QStringLiteral("org.freedesktop.PackageKit.Transaction");

    struct Package {
        uint info = 0;
        QString id;
        QString summary;
    };

    enum class Failure {
        None,
        // No PackageKit on the bus (not installed, or the bus cannot be reached).
        Unreachable,
        // A call was refused with a D-Bus error.
        CallFailed,
        // The transaction said why it failed (ErrorCode) or finished without success.
        PackageKitError,
        // PackageKit left the bus, or dropped the transaction, before it finished.
        Vanished,
        TimedOut,
        Cancelled,
    };

    struct Outcome {
        Failure failure = Failure::None;
        uint exit = 0;
        // PackageKit's error code (PkErrorEnum) when it sent one.
        uint errorCode = 0;
        // PackageKit's own words for the error, or the D-Bus error's message.
        QString errorText;
        QString dbusErrorName;
        QList<Package> packages;
        QList<QVariantMap> details;
        // Package id -> its files, from the Files signals.
        QHash<QString, QStringList> files;

        bool ok() const { return failure == Failure::None; }
    };

    struct Options {
        // The person is there to answer a password prompt: hints "interactive=true" and lets
        // polkit ask (the D-Bus flag that allows interactive authorisation).
        bool interactive = false;
        // The longest silence before the transaction counts as hung; zero for the default.
        std::chrono::milliseconds stallTimeout{0};
    };

    explicit PackageKitTransaction(QDBusConnection bus, QObject *parent = nullptr);
    ~PackageKitTransaction() override;

    // Creates the transaction and runs method with arguments on it; done() follows, always once.
    void start(const QString &method, const QVariantList &arguments, Options options);

    bool isDone() const { return m_done; }
    const Outcome &outcome() const { return m_outcome; }
    // The last Percentage (0-100; -1 while PackageKit cannot tell) and Status it reported.
    int percentage() const { return m_percentage; }
    uint status() const { return m_status; }

    // The stall timeout tests and development may shorten (QUENVALE_PACKAGEKIT_TIMEOUT_MS).
    static std::chrono::milliseconds defaultStallTimeout();
    // "locale=de_DE.UTF-8": the language PackageKit's own messages should be in.
    static QString localeHint();

signals:
    void progressChanged(int percentage, uint status);
    void done();

private slots:
    void onPackage(const QDBusMessage &message);
    void onPackages(const QDBusMessage &message);
    void onDetails(const QDBusMessage &message);
    void onFiles(const QDBusMessage &message);
    void onErrorCode(const QDBusMessage &message);
    void onFinished(const QDBusMessage &message);
    void onDestroy(const QDBusMessage &message);
    void onPropertiesChanged(const QDBusMessage &message);

private:
    void created(QDBusPendingCallWatcher *call);
    void hinted(QDBusPendingCallWatcher *call);
    void called(QDBusPendingCallWatcher *call);
    bool connectSignals();
    void disconnectSignals();
    void heardFrom();
    void fail(Failure failure, const QString &text, const QString &dbusName = {});
    void failFromCall(const QDBusMessage &error);
    void finish();
    void setProgress(int percentage, uint status);

    QDBusConnection m_bus;
    QString m_path;
    QString m_method;
    QVariantList m_arguments;
    Options m_options;
    QTimer m_stall;
    QDBusServiceWatcher *m_watcher = nullptr;
    Outcome m_outcome;
    bool m_sawError = false;
    bool m_done = false;
    int m_percentage = -1;
    uint m_status = 0;
};
