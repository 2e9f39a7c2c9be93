// The sign-in screen's model against the devserver: both steps, the code filter, the messages,
// the persisted step and address, and the signals as the analytics ingest receives them.
#include "authenticationviewmodel.h"
#include "authroutes.h"
#include "devserver.h"
#include "memorysessionstore.h"
#include "supabaseservice.h"
#include "telemetryclient.h"
#include "telemetryroutes.h"
#include "telemetryservice.h"
#include "testsupport.h"

#include <QFile>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// Settings, the analytics queue and everything else the process writes live here.
QTemporaryDir sandbox;

// A keychain that locks once the session is written: loading the user after a good code fails.
using TestSupport::LockingStore;

// The same digits written in Arabic-Indic numerals.
QString arabicIndic(const QString &asciiDigits)
{
    // Maps each ASCII digit d to U+0660 + d, so "12" becomes U+0661 U+0662. Callers pass digits
    // only.
    QString result;
    for (const QChar c : asciiDigits)
        result.append(QChar(0x0660 + c.digitValue()));
    return result;
}

} // namespace

// One dev server serves every case. init resets the settings, the resend interval and the ingest's
// list before each case, and cleanup waits until the analytics queue has drained into that list.
class tst_authenticationviewmodel : public QObject {
    Q_OBJECT

public:
    // initMain runs before the application object exists, so the home directory is redirected
    // before anything resolves settings or data paths.
    static void initMain() { TestSupport::pointHomeAt(sandbox.path()); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wholeSignInFlow();
    void localChecksRefuseWithoutAsking_data();
    void localChecksRefuseWithoutAsking();
    void backendRefusalsKeepTheStep_data();
    void backendRefusalsKeepTheStep();
    void wrongCodeKeepsCodeAndStepAndRetypingVerifiesAgain();
    void codeFilter_data();
    void codeFilter();
    void arabicIndicDigitsSignIn();
    void changeKeepsTheAddress();
    void successMessageGoesAfterThreeSeconds();
    void quittingInTheCodeStepComesBackToIt();
    void verificationOutlivesTheScreen_data();
    void verificationOutlivesTheScreen();

private:
    // Builds the service with the given store, or a new in-memory one, and returns only after its
    // first session check has finished.
    std::unique_ptr<SupabaseService> startService(std::shared_ptr<SessionStore> store = nullptr);
    // Empty string when no code has been sent to the address.
    QString latestCode(const QString &email) const;
    int codesSentTo(const QString &email) const;
    // "type" or "type error=<description>" for every auth.* signal the ingest received.
    QStringList authSignals() const;
    // Fails the calling case and prints the model's error message when the code step is not
    // reached.
    void sendAndReachCodeStep(AuthenticationViewModel &model, const QString &email);

    // Started once in initTestCase and shared by every case.
    std::unique_ptr<DevServer> m_server;
};

void tst_authenticationviewmodel::initTestCase()
{
    QVERIFY(sandbox.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("Quenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenvale"));
    // Every later QSettings().clear() then touches only the sandbox file.
    QVERIFY2(QSettings().fileName().startsWith(sandbox.path()), qPrintable(QSettings().fileName()));

    m_server = TestSupport::startDevServer();
    QVERIFY(m_server);
    // Signals from the telemetry client go to this server's ingest, where authSignals reads them.
    TestSupport::sendAnalyticsTo(*m_server);
}

void tst_authenticationviewmodel::init()
{
    // Each case starts from the e-mail step, with no stored address.
    QSettings().clear();
    // Codes as often as the tests like; the rate-limit case sets its own interval.
    m_server->options().resendIntervalSeconds = 0;
    // Empties the ingest's list so authSignals sees only this case's signals.
    m_server->routes<TelemetryRoutes>()->clear();
}

void tst_authenticationviewmodel::cleanup()
{
    // Every signal of this case is delivered before the next case clears the ingest's list.
    QTRY_VERIFY_WITH_TIMEOUT(TelemetryClient::shared()->queuedSignals().isEmpty(), 10000);
}

std::unique_ptr<SupabaseService>
tst_authenticationviewmodel::startService(std::shared_ptr<SessionStore> store)
{
    // A null store means a fresh in-memory store, so the service starts with no session.
    if (!store)
        store = std::make_shared<MemorySessionStore>();
    auto service = std::make_unique<SupabaseService>(
        BackendConfig{m_server->baseUrl(), m_server->options().apiKey}, std::move(store));
    // The spy is attached before waiting, so a signal emitted during the wait is not missed.
    QSignalSpy checked(service.get(), &SupabaseService::sessionCheckFinished);
    // QVERIFY returns from the enclosing function on failure, so it runs inside a lambda returning
    // void instead of in this function, which returns a pointer.
    [&] { QVERIFY(checked.wait(20000)); }();
    return service;
}

QString tst_authenticationviewmodel::latestCode(const QString &email) const
{
    return m_server->routes<AuthRoutes>()->outbox().latestCode(email).value_or(QString());
}

int tst_authenticationviewmodel::codesSentTo(const QString &email) const
{
    return int(m_server->routes<AuthRoutes>()->outbox().messagesFor(email).size());
}

QStringList tst_authenticationviewmodel::authSignals() const
{
    QStringList result;
    for (const auto &received : m_server->routes<TelemetryRoutes>()->receivedSignals()) {
        // Signals of other kinds, such as the marker sent by one case, are skipped.
        const QString type = received.signal.value("type").toString();
        if (!type.startsWith("auth."))
            continue;
        const QJsonObject payload = received.signal.value("payload").toObject();
        // For example, type auth.signInFailed with payload error "X" gives "auth.signInFailed
        // error=X".
        result << (payload.contains("error") ? type + " error=" + payload.value("error").toString()
                                             : type);
    }
    return result;
}

void tst_authenticationviewmodel::sendAndReachCodeStep(AuthenticationViewModel &model,
                                                       const QString &email)
{
    model.setEmail(email);
    // The send is awaited to the end, so the step can be checked right after.
    QCoro::waitFor(model.sendCode());
    QVERIFY2(model.isCodeStep(), qPrintable(model.errorMessage().value_or("no message")));
}

void tst_authenticationviewmodel::wholeSignInFlow()
{
    auto service = startService();
    AuthenticationViewModel model(service.get());
    QCOMPARE(model.authStepRaw(), "enterEmail");
    QVERIFY(!model.isCodeStep());

    const QString email = "ann@example.com";
    model.setEmail(email);
    // The address is written to settings as soon as it is set.
    QCOMPARE(QSettings().value("authEmail").toString(), email);
    // send() only starts the request and returns while it is still loading; the wait below covers
    // its completion.
    model.send();
    QVERIFY(model.isLoading());
    QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 10000);
    QCOMPARE(model.successMessage(), "Code sent! Check your email (and spam folder).");
    QVERIFY(!model.errorMessage());
    QCOMPARE(model.authStepRaw(), "enterCode");
    QCOMPARE(QSettings().value("authStep").toString(), "enterCode");
    QCOMPARE(codesSentTo(email), 1);

    const QString code = latestCode(email);
    // A full code starts the verification by itself, with no call to verify.
    model.editCode(code);
    QCOMPARE(model.code(), code);
    QTRY_VERIFY_WITH_TIMEOUT(service->hasCurrentUser(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(model.successMessage(), "Verified! Logging you in...", 10000);
    QVERIFY(!model.isLoading());
    QCOMPARE(service->currentUser()->email, email);
    // The next sign-in starts from an empty e-mail step.
    QCOMPARE(model.authStepRaw(), "enterEmail");
    QCOMPARE(model.email(), QString());
    QCOMPARE(model.code(), QString());
    QCOMPARE(QSettings().value("authStep").toString(), "enterEmail");
    QCOMPARE(QSettings().value("authEmail").toString(), QString());

    // Signals reach the ingest asynchronously, so the list is polled until it matches, in order.
    QTRY_COMPARE_WITH_TIMEOUT(authSignals(),
                              (QStringList{"auth.signInStarted", "auth.signInCompleted"}), 10000);
    // The address never travels with a signal.
    for (const auto &received : m_server->routes<TelemetryRoutes>()->receivedSignals()) {
        // Each payload value is read as a string; a value that is not a string reads as empty and
        // cannot match.
        const QJsonObject payload = received.signal.value("payload").toObject();
        for (auto it = payload.begin(); it != payload.end(); ++it)
            QVERIFY2(!it.value().toString().contains(email), qPrintable(it.key()));
    }
}

void tst_authenticationviewmodel::localChecksRefuseWithoutAsking_data()
{
    // Each row names the action to call, the inputs, and the error message expected.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    const QString badAddress = "Please enter a valid email address";
    QTest::newRow("empty address") << "send"
                                   << ""
                                   << "" << badAddress;
    QTest::newRow("address without @") << "send"
                                       << "ann.example.com"
                                       << "" << badAddress;
    QTest::newRow("five digits") << "verify"
                                 << "ann@example.com"
                                 << "12345"
                                 << "Please enter a 6-digit code";
    QTest::newRow("no digits") << "verify"
                               << "ann@example.com"
                               << ""
                               << "Please enter a 6-digit code";
}

void tst_authenticationviewmodel::localChecksRefuseWithoutAsking()
{
    QFETCH(QString, action);
    QFETCH(QString, email);
    QFETCH(QString, code);
    auto service = startService();
    AuthenticationViewModel model(service.get());
    model.setEmail(email);
    model.editCode(code);
    QSignalSpy loading(&model, &AuthenticationViewModel::isLoadingChanged);
    // Taken before and after with the same argument, so any message sent in between would change
    // the count.
    const int codesBefore = codesSentTo(QString());

    // The ternary only chooses which of the two calls to make.
    action == "send" ? model.send() : model.verify();

    // With no error, "none" is compared and fails the row.
    QTEST(model.errorMessage().value_or("none"), "message");
    // No change in loading at all means no request was started.
    QCOMPARE(loading.count(), 0);
    QCOMPARE(model.authStepRaw(), "enterEmail");
    QCOMPARE(codesSentTo(QString()), codesBefore);
    // Nothing was asked, so nothing was reported (the signals of a send would be on their way).
    TelemetryService::send("test.marker");
    // Waits until the ingest has received something, the marker at least, before checking that no
    // auth signal came with it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_server->routes<TelemetryRoutes>()->receivedSignals().isEmpty(),
                             10000);
    QCOMPARE(authSignals(), QStringList());
}

void tst_authenticationviewmodel::backendRefusalsKeepTheStep_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("resend");
    QTest::addColumn<QString>("description");
    // Anything holding an "@" passes the local check and goes as typed; the backend judges.
    QTest::newRow("address the backend refuses")
        << "ann@" << false << "Unable to validate email address: invalid format";
    QTest::newRow("resend too soon")
        << "rate@example.com" << true
        << "For security purposes, you can only request this after 60 seconds.";
}

void tst_authenticationviewmodel::backendRefusalsKeepTheStep()
{
    QFETCH(QString, email);
    QFETCH(bool, resend);
    QFETCH(QString, description);
    // With a 60 s interval the resend row's first send succeeds, and the second, made right after,
    // is refused.
    m_server->options().resendIntervalSeconds = 60;
    auto service = startService();
    AuthenticationViewModel model(service.get());
    QStringList expected;
    // The resend row's first, successful send adds its own started signal ahead of the failing
    // attempt's.
    if (resend) {
        sendAndReachCodeStep(model, email);
        expected << "auth.signInStarted";
    } else {
        model.setEmail(email);
    }
    // The code step for the resend row and the e-mail step for the other; the refusal must leave
    // it unchanged.
    const QString stepBefore = model.authStepRaw();

    QCoro::waitFor(model.sendCode());

    QCOMPARE(model.errorMessage(), description);
    QVERIFY(!model.successMessage());
    QVERIFY(!model.isLoading());
    QCOMPARE(model.authStepRaw(), stepBefore);
    QCOMPARE(model.email(), email);
    // The refused attempt reports started, then failed, with the backend's description as the
    // error.
    expected << "auth.signInStarted"
             << "auth.signInFailed error=" + description;
    QTRY_COMPARE_WITH_TIMEOUT(authSignals(), expected, 10000);
}

void tst_authenticationviewmodel::wrongCodeKeepsCodeAndStepAndRetypingVerifiesAgain()
{
    auto service = startService();
    AuthenticationViewModel model(service.get());
    const QString email = "bob@example.com";
    sendAndReachCodeStep(model, email);
    const QString right = latestCode(email);
    // Any fixed code that differs from the right one will do: "000000", or "111111" when the right
    // code happens to be that.
    const QString wrong = right == "000000" ? "111111" : "000000";
    const QString invalid = "Token has expired or is invalid";

    model.editCode(wrong);
    QTRY_COMPARE_WITH_TIMEOUT(model.errorMessage(), invalid, 10000);
    QVERIFY(!model.isLoading());
    QCOMPARE(model.code(), wrong);
    QVERIFY(model.isCodeStep());
    QCOMPARE(model.email(), email);
    QVERIFY(!service->hasCurrentUser());

    // Deleting a digit verifies nothing; typing it again verifies once more.
    QSignalSpy loading(&model, &AuthenticationViewModel::isLoadingChanged);
    model.editCode(wrong.left(5));
    // Lets any task started by the edit run before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(loading.count(), 0);
    model.editCode(wrong);
    // Two changes mean loading went on and off for the one new verification.
    QTRY_COMPARE_WITH_TIMEOUT(loading.count(), 2, 10000);
    QCOMPARE(model.errorMessage(), invalid);

    const QString failed = "auth.signInFailed error=" + invalid;
    // One started signal from the send, then one failure for each of the two verifications;
    // verifying adds no started signal.
    QTRY_COMPARE_WITH_TIMEOUT(authSignals(), (QStringList{"auth.signInStarted", failed, failed}),
                              10000);

    model.editCode(right);
    QTRY_VERIFY_WITH_TIMEOUT(service->hasCurrentUser(), 10000);
}

void tst_authenticationviewmodel::codeFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("verifies");
    // Only the first six digits are kept, so the pasted eight become "123456".
    QTest::newRow("eight digits pasted in pairs") << "12 34 56 78"
                                                  << "123456" << true;
    QTest::newRow("letters vanish") << "1a2b3c"
                                    << "123" << false;
    QTest::newRow("only letters") << "abcdef"
                                  << "" << false;
    QTest::newRow("Arabic-Indic digits") << arabicIndic("654321") << arabicIndic("654321") << true;
    // The dash goes and the four numeric characters stay; four are too few for a code, so nothing
    // is verified.
    QTest::newRow("fullwidth digits and other numerals")
        << QString::fromUtf8("１２-½Ⅻ") << QString::fromUtf8("１２½Ⅻ") << false;
    // Outside the basic plane a digit is two UTF-16 units but one character.
    QTest::newRow("mathematical digits")
        << QString::fromUtf8("𝟏𝟐𝟑𝟒𝟓𝟔𝟕") << QString::fromUtf8("𝟏𝟐𝟑𝟒𝟓𝟔") << true;
    // Spaces, the tab and the punctuation go, leaving five digits, which is one short of a code.
    QTest::newRow("punctuation and spaces") << " 1-2.3,4\t5 "
                                            << "12345" << false;
}

void tst_authenticationviewmodel::codeFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, verifies);
    auto service = startService();
    AuthenticationViewModel model(service.get());
    sendAndReachCodeStep(model, "filter@example.com");
    QSignalSpy loading(&model, &AuthenticationViewModel::isLoadingChanged);

    model.editCode(typed);

    QCOMPARE(model.code(), kept);
    // Checked right after the edit, before the verification task has had a chance to run.
    QCOMPARE(model.hasFullCode(), verifies);
    // The verification runs in a task of its own, started once the edit is handled.
    QCoreApplication::processEvents();
    // Loading changes only when the kept code is full.
    QCOMPARE(loading.count() > 0, verifies);
    // The verification is let finish so it does not spill into the next case.
    if (verifies)
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 10000);
}

void tst_authenticationviewmodel::arabicIndicDigitsSignIn()
{
    auto service = startService();
    AuthenticationViewModel model(service.get());
    const QString email = "dina@example.com";
    sendAndReachCodeStep(model, email);

    // The sign-in succeeding shows that a code typed in Arabic-Indic digits is accepted.
    model.editCode(arabicIndic(latestCode(email)));

    QTRY_VERIFY_WITH_TIMEOUT(service->hasCurrentUser(), 10000);
    QCOMPARE(service->currentUser()->email, email);
}

void tst_authenticationviewmodel::changeKeepsTheAddress()
{
    auto service = startService();
    AuthenticationViewModel model(service.get());
    const QString email = "eve@example.com";
    sendAndReachCodeStep(model, email);
    // A partial code, so that change() can be seen to clear it.
    model.editCode("12");

    model.change();

    QVERIFY(!model.isCodeStep());
    QCOMPARE(QSettings().value("authStep").toString(), "enterEmail");
    QCOMPARE(model.email(), email);
    QCOMPARE(model.code(), QString());
    QVERIFY(!model.successMessage());
    QVERIFY(!model.errorMessage());

    // Send Code asks for a new code for the same address.
    QCoro::waitFor(model.sendCode());
    QVERIFY(model.isCodeStep());
    // Two codes: the first send and this one.
    QCOMPARE(codesSentTo(email), 2);
}

void tst_authenticationviewmodel::successMessageGoesAfterThreeSeconds()
{
    auto service = startService();
    AuthenticationViewModel model(service.get());
    sendAndReachCodeStep(model, "fay@example.com");
    QVERIFY(model.successMessage());
    // Polled well past the three seconds so a slow run still passes.
    QTRY_VERIFY_WITH_TIMEOUT(!model.successMessage(), 15000);
    QVERIFY(model.isCodeStep());
}

void tst_authenticationviewmodel::quittingInTheCodeStepComesBackToIt()
{
    const QString email = "gus@example.com";
    {
        auto service = startService();
        AuthenticationViewModel model(service.get());
        sendAndReachCodeStep(model, email);
        model.editCode("123");
    }
    // On disk, where the next start reads them.
    QSettings().sync();
    // A second object that reads the settings file itself, not the cached values of this process.
    QSettings stored(QSettings().fileName(), QSettings::IniFormat);
    QVERIFY(stored.fileName().startsWith(sandbox.path()));
    QCOMPARE(stored.value("authStep").toString(), "enterCode");
    QCOMPARE(stored.value("authEmail").toString(), email);

    auto service = startService();
    AuthenticationViewModel model(service.get());
    QVERIFY(model.isCodeStep());
    QCOMPARE(model.email(), email);
    // The typed code is not persisted; only the step and the address are.
    QCOMPARE(model.code(), QString());
    QVERIFY(!model.successMessage());
    QVERIFY(!model.errorMessage());

    // Any other stored step is the e-mail step.
    QSettings().setValue("authStep", "somethingElse");
    // A model built from that value starts on the e-mail step.
    QVERIFY(!AuthenticationViewModel(service.get()).isCodeStep());
}

void tst_authenticationviewmodel::verificationOutlivesTheScreen_data()
{
    QTest::addColumn<bool>("loadFails");
    QTest::addColumn<bool>("rebuildScreen");
    QTest::newRow("screen stays") << false << false;
    QTest::newRow("screen replaced while the user loads") << false << true;
    QTest::newRow("load fails, screen stays") << true << false;
    QTest::newRow("load fails, screen rebuilt") << true << true;
}

// The root view drops the sign-in screen while the service loads the user and, when no user
// came of it, builds a new one; the verification carries on all the same.
void tst_authenticationviewmodel::verificationOutlivesTheScreen()
{
    QFETCH(bool, loadFails);
    QFETCH(bool, rebuildScreen);
    // Left null, startService builds an in-memory store.
    std::shared_ptr<SessionStore> store;
    if (loadFails)
        store = std::make_shared<LockingStore>();
    auto service = startService(store);
    auto screen = std::make_unique<AuthenticationViewModel>(service.get());
    const QString email = loadFails ? "hal@example.com" : "ida@example.com";
    sendAndReachCodeStep(*screen, email);
    if (rebuildScreen) {
        // Mimics the root view: the screen is destroyed when the service starts loading, and
        // rebuilt if loading ends with no user.
        connect(service.get(), &SupabaseService::isLoadingChanged, this, [&] {
            if (service->isLoading())
                screen.reset();
            else if (!service->hasCurrentUser())
                screen = std::make_unique<AuthenticationViewModel>(service.get());
        });
    }

    // The verification started here may outlive this screen object.
    screen->editCode(latestCode(email));

    QStringList expected{"auth.signInStarted"};
    if (!loadFails)
        expected << "auth.signInCompleted";
    // The stored address and step are cleared even when the screen that verified has been
    // destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(QSettings().value("authEmail").toString(), QString(), 10000);
    QCOMPARE(QSettings().value("authStep").toString(), "enterEmail");
    QTRY_COMPARE_WITH_TIMEOUT(authSignals(), expected, 10000);
    QCOMPARE(service->hasCurrentUser(), !loadFails);
    if (loadFails) {
        // The screen showing now tells the verification's outcome, on the e-mail step.
        QVERIFY(screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->successMessage(), "Verified! Logging you in...", 10000);
        QVERIFY(!screen->isLoading());
        QVERIFY(!screen->isCodeStep());
        QCOMPARE(screen->email(), QString());
        // The locking store's failure surfaces as the service's error.
        QCOMPARE(service->error(), "The keychain is locked.");
    }
    // A screen remains unless it was dropped and the load succeeded, the one case where none is
    // rebuilt.
    QCOMPARE(bool(screen), !rebuildScreen || loadFails);
    // Removes the lambda, which refers to this case's locals, before they go out of scope.
    disconnect(service.get(), nullptr, this, nullptr);
}

QTEST_GUILESS_MAIN(tst_authenticationviewmodel)
#include "tst_authenticationviewmodel.moc"
