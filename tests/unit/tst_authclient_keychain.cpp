// The session in the OS keychain (a private Secret Service started for the test), and memory
// without one.
#include "authclient.h"
#include "authroutes.h"
#include "devserver.h"
#include "diagnostics.h"
#include "keychainsessionstore.h"
#include "testsupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// Entries of this test never mix with the application's own.
const QString testService = QStringLiteral("Quenvale Tests");

} // namespace

// The two cases share the temporary home, the captured diagnostics and both daemon processes. Qt
// Test runs private slots in the order they are declared, so the memory case runs while the bus
// address still leads nowhere, and the keychain case runs after it.
class tst_authclient_keychain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Runs first, before the private Secret Service exists.
    void withoutKeychainTheSessionStaysInMemoryWithOneWarning();
    // Skips with the reason from startSecretService, rather than failing, when the private bus or
    // keyring cannot be brought up.
    void sessionIsKeptInTheSecretService();

private:
    // Stops at the first step that fails, with the reason filled in and false returned. On success
    // it points this process's session bus variable at the private bus, so every store built
    // afterwards talks to that bus.
    bool startSecretService(QString &reason);

    // Every diagnostic line emitted during the run, appended by the observer installed in
    // initTestCase. The keychain case clears it so that only the lines from its own sign-in are
    // checked.
    QStringList m_log;
    // Holds the bus configuration, the bus socket directory, the keyring data and the runtime
    // directory, all removed when the test object is destroyed.
    QTemporaryDir m_home;
    // Started with --nofork so it stays a child that cleanupTestCase can stop.
    QProcess m_bus;
    QProcess m_keyring;
};

void tst_authclient_keychain::initTestCase()
{
    // Without the temporary directory every path derived below would point at nothing usable.
    QVERIFY(m_home.isValid());
    // No real bus, keyring or display of the person running the tests is ever reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(m_home.filePath(QStringLiteral("no-bus"))));
    // Nothing started from here can open a window or prompt on a desktop.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // The lambda captures this, which is why cleanupTestCase removes the observer before the
    // object goes away.
    Diagnostics::setObserver([this](const QString &line) { m_log.append(line); });
}

void tst_authclient_keychain::cleanupTestCase()
{
    // Removed first, so nothing logged while the daemons shut down reaches a list that is about to
    // be destroyed.
    Diagnostics::setObserver(nullptr);
    // The keyring stops before the bus it is connected to. Each process gets 10 s to exit after
    // terminate and is killed after that.
    for (QProcess *process : {&m_keyring, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
        }
    }
}

void tst_authclient_keychain::withoutKeychainTheSessionStaysInMemoryWithOneWarning()
{
    // The bus address set in initTestCase names a socket that nothing listens on, so this store
    // finds no keychain and falls back to memory.
    auto store = std::make_shared<KeychainSessionStore>(testService);
    const QString key = QStringLiteral("sb-127-auth-token");
    // Reading a key that was never written gives an empty string rather than an error.
    QCOMPARE(QCoro::waitFor(store->read(key)).value(), QString());
    QVERIFY(QCoro::waitFor(store->write(key, QStringLiteral("session"))).has_value());
    QCOMPARE(QCoro::waitFor(store->read(key)).value(), QStringLiteral("session"));
    QVERIFY(QCoro::waitFor(store->remove(key)).has_value());
    QCOMPARE(QCoro::waitFor(store->read(key)).value(), QString());
    QVERIFY(store->usesMemory());

    // Six operations produce exactly one line, so the fallback is announced once and not on every
    // call.
    QCOMPARE(m_log.size(), 1);
    QVERIFY2(m_log.first().startsWith(QStringLiteral("⚠️ No keychain available")),
             qPrintable(m_log.first()));
    QVERIFY(m_log.first().endsWith(QStringLiteral("the sign-in session is kept in memory only")));
}

bool tst_authclient_keychain::startSecretService(QString &reason)
{
    // findExecutable searches PATH; an empty result means the tool is not installed.
    const QString dbusDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString keyringDaemon =
        QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (dbusDaemon.isEmpty() || keyringDaemon.isEmpty()) {
        reason = QStringLiteral(
            "dbus-daemon and gnome-keyring-daemon are needed (scripts/install-deps)");
        return false;
    }
    // A bus without service activation: the stock session configuration would start a second,
    // locked keyring daemon on the first request and that one would win the Secret Service name.
    QFile config(m_home.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        reason = QStringLiteral("the bus configuration could not be written");
        return false;
    }
    // The placeholder %1 becomes the temporary home, so the bus socket is created there. The
    // policy lets any client own any name and send to any destination.
    config.write(
        QStringLiteral(
            R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
            .arg(m_home.path())
            .toUtf8());
    config.close();
    // --print-address=1 writes the bus address to standard output, which the loop below reads.
    m_bus.start(dbusDaemon, {QStringLiteral("--config-file=") + config.fileName(),
                             QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QByteArray address;
    // Keeps reading until a whole line has arrived. Each wait lasts up to 10 s, and if the daemon
    // prints nothing the loop ends with an empty address.
    while (!address.contains('\n') && m_bus.waitForReadyRead(10000))
        address += m_bus.readAllStandardOutput();
    address = address.trimmed();
    if (address.isEmpty()) {
        reason = QStringLiteral("a private session bus could not be started");
        return false;
    }

    // The keyring files go into the temporary home. The daemon creates its login keyring only for a
    // non-empty password, so the test gives it a throwaway one.
    const QString runtime = m_home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // The runtime directory is restricted to its owner, which XDG runtime directories require.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Starts from this process's environment and overrides the home and XDG directories, so the
    // keyring writes only inside the temporary home and joins the private bus.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
    m_keyring.setProcessEnvironment(environment);
    // --unlock makes the daemon read a password from standard input; --components=secrets starts
    // only the Secret Service part.
    m_keyring.start(keyringDaemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                    QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(10000)) {
        reason = QStringLiteral("gnome-keyring-daemon could not be started");
        return false;
    }
    m_keyring.write("quenvale-test");
    // Closing the channel ends standard input, which lets the daemon finish reading the password.
    m_keyring.closeWriteChannel();

    // Ready once the default collection (where the keychain library files entries) answers.
    QDBusConnection probe =
        QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("probe"));
    // Reading the collection's Label through the default alias only gets a reply once the daemon
    // owns the service name and the default collection exists.
    const QDBusMessage label =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                       QStringLiteral("/org/freedesktop/secrets/aliases/default"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"))
        << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Label");
    // Up to 20 s in all. Each call may block for up to 5 s, with a 50 ms pause between attempts.
    QDeadlineTimer deadline(20000);
    bool ready = false;
    while (!ready && !deadline.hasExpired()) {
        ready = probe.call(label, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
        if (!ready)
            QTest::qWait(50);
    }
    // The named probe connection is dropped so it does not linger on the private bus.
    QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    if (!ready) {
        reason = QStringLiteral("the private Secret Service did not come up");
        return false;
    }
    // Only now does the process leave the dead address from initTestCase, so only the stores built
    // after this line reach the keychain.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return true;
}

void tst_authclient_keychain::sessionIsKeptInTheSecretService()
{
    QString reason;
    if (!startSecretService(reason))
        QSKIP(qPrintable(reason));

    const std::unique_ptr<DevServer> server = TestSupport::startDevServer();
    QVERIFY(server);
    const BackendConfig config{server->baseUrl(), server->options().apiKey};

    // Cleared so the empty check below covers only this sign-in.
    m_log.clear();
    auto store = std::make_shared<KeychainSessionStore>(testService);
    AuthClient client(config, store);
    const QString email = QStringLiteral("kim@example.com");
    // Asks the dev server to send a code; the code is then read back from the server's outbox.
    QVERIFY(QCoro::waitFor(client.signInWithOTP(email)).has_value());
    const QString code = *server->routes<AuthRoutes>()->outbox().latestCode(email);
    const auto verified = QCoro::waitFor(client.verifyOTP(email, code));
    QVERIFY2(verified.has_value(), qPrintable(verified ? QString() : verified.error().description));
    // A store that reached the keychain has not fallen back to memory.
    QVERIFY(!store->usesMemory());
    QVERIFY2(m_log.isEmpty(), qPrintable(m_log.join(QLatin1Char('\n'))));

    // A new store (as after a restart) finds the session under the official clients' key.
    auto restarted = std::make_shared<KeychainSessionStore>(testService);
    // A second store that shares no state with the first reads the entry by its literal key.
    const auto stored = QCoro::waitFor(restarted->read(QStringLiteral("sb-127-auth-token")));
    QVERIFY2(stored.has_value(), qPrintable(stored ? QString() : stored.error().description));
    const auto session = AuthSession::fromStoredForm(*stored);
    QVERIFY(session);
    QCOMPARE(session->user.email, email);
    // The refresh token matching the one from this verification shows that the stored entry is new
    // and not left over from an earlier run.
    QCOMPARE(session->refreshToken, verified->session->refreshToken);

    QVERIFY(QCoro::waitFor(client.signOut()).has_value());
    // After sign-out the entry is gone, and a read gives an empty string, not an error.
    QCOMPARE(QCoro::waitFor(restarted->read(config.storageKey())).value(), QString());
}

// Runs the cases under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_authclient_keychain)
#include "tst_authclient_keychain.moc"
