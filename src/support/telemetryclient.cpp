// Queue, batching, back-off and the cache file of the analytics client.
#include "telemetryclient.h"

#include "diagnostics.h"
#include "serviceaddress.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>
#include <qcoro/qcoronetworkreply.h>

using Diagnostics::log;

namespace {

// A full queue of ordinary signals is a few megabytes; a bigger file is not ours to trust.
constexpr qint64 maximumCacheFileSize = 64 * 1024 * 1024;

// Answers that say the batch will never be accepted as it is; anything else may pass later.
bool dropsBatch(int status)
{
    switch (status) {
    case 400:
    case 401:
    case 403:
    case 404:
    case 413:
    case 422:
    case 501:
    case 505:
        return true;
    default:
        return false;
    }
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QSettings appSettings()
{
    return QSettings(QStringLiteral("Quenvale"), QStringLiteral("Quenvale"));
}

// The install identifier is random and stays on this machine; the service sees only its hash, so
// no signal can be tied to a person.
QString pseudonymousUser()
{
    QSettings settings = appSettings();
    QString installId = settings.value(TelemetryClient::installIdKey).toString();
    if (installId.isEmpty()) {
        installId = uuidText();
        settings.setValue(TelemetryClient::installIdKey, installId);
    }
    // Usually the first write of a new installation; an older, wider file is narrowed too.
    TelemetryClient::restrictSettingsFile();
    return QString::fromLatin1(
        QCryptographicHash::hash(installId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString platformName()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("macOS");
#else
    const QString kernel = QSysInfo::kernelType();
    return kernel.isEmpty() ? QString() : kernel.left(1).toUpper() + kernel.mid(1);
#endif
}

// Up to three numeric parts, padded with zeros: "14.5" gives "14.5.0", "6.1.0-18-amd64" "6.1.0".
QString threePartVersion(const QString &raw)
{
    static const QRegularExpression leading(QStringLiteral(R"(^\d+(?:\.\d+){0,2})"));
    QString version = leading.match(raw.trimmed()).captured(0);
    if (version.isEmpty())
        return QString();
    while (version.count(QLatin1Char('.')) < 2)
        version += QStringLiteral(".0");
    return version;
}

// The system's own version: the release on macOS, the kernel's on Linux (the distribution's
// number alone says nothing of the system underneath a container or a rolling release).
QString systemVersionNumber()
{
#ifdef Q_OS_MACOS
    return threePartVersion(QSysInfo::productVersion());
#else
    return threePartVersion(QSysInfo::kernelVersion());
#endif
}

QString firstParts(const QString &version, int count)
{
    return version.section(QLatin1Char('.'), 0, count - 1);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool isDebugBuild()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

// What every signal carries, with the service's documented names; built once, as the system
// version is read from a file.
const QJsonObject &defaultPayload()
{
    static const QJsonObject payload = [] {
        const QString platform = platformName();
        const QString version = systemVersionNumber();
        const QString appVersion = QStringLiteral(QUENVALE_VERSION);
        // The update feed compares this same string as the build version.
        const QString buildNumber = QStringLiteral(QUENVALE_VERSION);
        const QString sdkName = QStringLiteral("QuenvaleTelemetry");
        // The client ships inside the application, so it has no version of its own.
        const QString sdkVersion = QStringLiteral(QUENVALE_VERSION);
        return QJsonObject{
            {QStringLiteral("TelemetryDeck.AppInfo.version"), appVersion},
            {QStringLiteral("TelemetryDeck.AppInfo.buildNumber"), buildNumber},
            {QStringLiteral("TelemetryDeck.AppInfo.versionAndBuildNumber"),
             appVersion + QLatin1Char(' ') + buildNumber},
            {QStringLiteral("TelemetryDeck.Device.operatingSystem"), platform},
            {QStringLiteral("TelemetryDeck.Device.platform"), platform},
            {QStringLiteral("TelemetryDeck.Device.systemVersion"),
             version.isEmpty() ? platform : platform + QLatin1Char(' ') + version},
            {QStringLiteral("TelemetryDeck.Device.systemMajorVersion"), firstParts(version, 1)},
            {QStringLiteral("TelemetryDeck.Device.systemMajorMinorVersion"),
             firstParts(version, 2)},
            {QStringLiteral("TelemetryDeck.Device.architecture"),
             QSysInfo::currentCpuArchitecture()},
            {QStringLiteral("TelemetryDeck.RunContext.isDebug"), boolText(isDebugBuild())},
            // A desktop program from our own download: never a simulator, a store or a beta
            // service's build.
            {QStringLiteral("TelemetryDeck.RunContext.isSimulator"), boolText(false)},
            {QStringLiteral("TelemetryDeck.RunContext.isAppStore"), boolText(false)},
            {QStringLiteral("TelemetryDeck.RunContext.isTestFlight"), boolText(false)},
            // The window speaks English only.
            {QStringLiteral("TelemetryDeck.RunContext.language"), QStringLiteral("en")},
            {QStringLiteral("TelemetryDeck.SDK.name"), sdkName},
            {QStringLiteral("TelemetryDeck.SDK.version"), sdkVersion},
            {QStringLiteral("TelemetryDeck.SDK.nameAndVersion"),
             sdkName + QLatin1Char(' ') + sdkVersion},
        };
    }();
    return payload;
}

QString testModeText()
{
    return boolText(isDebugBuild());
}

QString statusReason(int status, const QString &networkError)
{
    if (status != 0)
        return QStringLiteral("HTTP ") + QString::number(status);
    return networkError;
}

} // namespace

TelemetryClient::TelemetryClient(QString cacheFile, QObject *parent)
    : QObject(parent), m_cacheFile(std::move(cacheFile)), m_clientUser(pseudonymousUser()),
      m_sessionID(uuidText()), m_sharing(sharingAllowedSetting())
{
    m_retryTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &TelemetryClient::uploadIfPossible);
    connect(&m_retryTimer, &QTimer::timeout, this, &TelemetryClient::uploadIfPossible);
}

TelemetryClient::~TelemetryClient()
{
    saveQueue();
}

TelemetryClient *TelemetryClient::shared()
{
    static QPointer<TelemetryClient> instance;
    if (!instance) {
        QCoreApplication *application = QCoreApplication::instance();
        instance = new TelemetryClient(defaultCacheFile(), application);
        // Saved at quit and again when the application object lets go of the client, so a batch
        // that was still under way is not lost either.
        if (application)
            connect(application, &QCoreApplication::aboutToQuit, instance,
                    &TelemetryClient::saveQueue);
    }
    return instance;
}

QString TelemetryClient::defaultCacheFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Quenvale/telemetry-signals.json");
}

bool TelemetryClient::sharingAllowedSetting()
{
    return appSettings().value(sharingKey, true).toBool();
}

void TelemetryClient::restrictSettingsFile()
{
    QSettings settings = appSettings();
    settings.sync();
    if (QFile::exists(settings.fileName()))
        QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

void TelemetryClient::setSharingAllowed(bool allowed)
{
    {
        QSettings settings = appSettings();
        settings.setValue(sharingKey, allowed);
    }
    restrictSettingsFile();
    if (allowed == m_sharing)
        return;
    m_sharing = allowed;
    emit sharingAllowedChanged();
    if (allowed) {
        if (isConfigured())
            m_flushTimer.start(m_timing.flushInterval);
        return;
    }
    ++m_generation;
    m_flushTimer.stop();
    m_retryTimer.stop();
    m_failures = 0;
    m_queue.clear();
    m_inFlight.clear();
    if (m_reply)
        m_reply->abort();
    QFile::remove(m_cacheFile);
}

void TelemetryClient::holdUploads()
{
    m_holding = true;
}

void TelemetryClient::releaseUploads()
{
    if (!m_holding)
        return;
    m_holding = false;
    if (!m_queue.isEmpty())
        requestImmediateUpload();
}

std::expected<void, Error> TelemetryClient::configure(const QString &appID, const QString &endpoint)
{
    const std::expected<QUrl, Error> address = ServiceAddress::checked(endpoint);
    if (!address)
        return std::unexpected(address.error());
    const bool firstTime = !isConfigured();
    m_appID = appID;
    m_endpoint = *address;
    if (firstTime)
        restoreSavedQueue();
    if (m_sharing)
        m_flushTimer.start(m_timing.flushInterval);
    return {};
}

void TelemetryClient::setTiming(const Timing &timing)
{
    m_timing = timing;
    if (m_flushTimer.isActive())
        m_flushTimer.start(m_timing.flushInterval);
}

void TelemetryClient::send(const QString &type, const Parameters &parameters)
{
    if (!m_sharing)
        return;
    if (!isConfigured()) {
        log(QStringLiteral("⚠️ Telemetry not configured, signal dropped: ") + type);
        return;
    }
    QJsonObject payload = defaultPayload();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        payload.insert(it.key(), it.value());
    m_queue.append(QJsonObject{
        {QStringLiteral("appID"), m_appID},
        {QStringLiteral("clientUser"), m_clientUser},
        {QStringLiteral("sessionID"), m_sessionID},
        {QStringLiteral("type"), type},
        {QStringLiteral("payload"), payload},
        {QStringLiteral("isTestMode"), testModeText()},
        {QStringLiteral("receivedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
    });
    enforceLimit();
}

void TelemetryClient::enforceLimit()
{
    // The batch under way cannot be taken back, so the oldest waiting signals make room.
    while (m_queue.size() + m_inFlight.size() > maximumQueued && !m_queue.isEmpty())
        m_queue.removeFirst();
}

void TelemetryClient::requestImmediateUpload()
{
    if (m_uploadQueued)
        return;
    m_uploadQueued = true;
    // From the event loop, so a burst of signals leaves in one request and the caller never waits.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_uploadQueued = false;
            uploadIfPossible();
        },
        Qt::QueuedConnection);
}

void TelemetryClient::uploadIfPossible()
{
    if (!m_sharing || m_holding || !isConfigured() || !m_inFlight.isEmpty() || m_queue.isEmpty() ||
        m_retryTimer.isActive())
        return;
    uploadBatch();
}

QCoro::Task<> TelemetryClient::uploadBatch()
{
    const qsizetype count = std::min(m_queue.size(), maximumBatch);
    m_inFlight = m_queue.mid(0, count);
    m_queue.remove(0, count);
    QJsonArray batch;
    for (const QJsonObject &signal : std::as_const(m_inFlight))
        batch.append(signal);

    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/json; charset=utf-8"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(m_timing.requestTimeout.count()));

    QPointer<TelemetryClient> self(this);
    const int generation = m_generation;
    QNetworkReply *reply =
        m_network.post(request, QJsonDocument(batch).toJson(QJsonDocument::Compact));
    m_reply = reply;
    co_await reply;
    if (!self)
        co_return;
    m_reply = nullptr;
    if (generation != m_generation) {
        // Sharing was turned off meanwhile: the batch is already gone, whatever the answer.
        reply->deleteLater();
        co_return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString networkError = reply->errorString();
    reply->deleteLater();
    if (status >= 200 && status <= 299)
        finishUpload(Delivery::Delivered, status, QString());
    else if (dropsBatch(status))
        finishUpload(Delivery::Dropped, status, statusReason(status, networkError));
    else
        finishUpload(Delivery::Kept, status, statusReason(status, networkError));
}

void TelemetryClient::finishUpload(Delivery delivery, int status, const QString &reason)
{
    if (delivery == Delivery::Kept) {
        m_queue = m_inFlight + m_queue;
        m_inFlight.clear();
        enforceLimit();
        ++m_failures;
        // 1, 2, 4, ... times the first wait, capped: a service that is down is not hammered.
        const int doublings = std::min(m_failures - 1, 20);
        const std::chrono::milliseconds longest = m_timing.longestRetry;
        const std::chrono::milliseconds wait =
            std::min<std::chrono::milliseconds>(m_timing.firstRetry * (1LL << doublings), longest);
        m_retryTimer.start(wait);
        log(QStringLiteral("⚠️ Telemetry upload failed (") + reason +
            QStringLiteral("), next try in ") + QString::number(wait.count() / 1000.0) +
            QStringLiteral(" s"));
    } else {
        if (delivery == Delivery::Dropped)
            log(QStringLiteral("⚠️ Telemetry dropped ") + QString::number(m_inFlight.size()) +
                QStringLiteral(" signals (") + reason + QLatin1Char(')'));
        m_inFlight.clear();
        m_failures = 0;
        // More than one batch waiting: the rest follows at once rather than at the next tick.
        if (!m_queue.isEmpty())
            requestImmediateUpload();
    }
    emit uploadFinished(delivery, status);
}

void TelemetryClient::saveQueue() const
{
    if (!m_sharing) {
        QFile::remove(m_cacheFile);
        return;
    }
    // Before configure() the last run's file has not been read back yet: leave it for the next.
    if (!isConfigured())
        return;
    const QList<QJsonObject> pending = queuedSignals();
    if (pending.isEmpty()) {
        QFile::remove(m_cacheFile);
        return;
    }
    QDir().mkpath(QFileInfo(m_cacheFile).absolutePath());
    QJsonArray array;
    for (const QJsonObject &signal : pending)
        array.append(signal);
    QSaveFile file(m_cacheFile);
    // Only its owner reads what was used when; the mode is set before anything is written.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(QJsonDocument(array).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        log(QStringLiteral("⚠️ Telemetry could not save unsent signals: ") +
            file.errorString());
}

void TelemetryClient::restoreSavedQueue()
{
    QFile file(m_cacheFile);
    if (!file.exists())
        return;
    if (!m_sharing) {
        file.remove();
        return;
    }
    if (file.size() > maximumCacheFileSize || !file.open(QIODevice::ReadOnly)) {
        file.remove();
        return;
    }
    const QJsonArray saved = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    // They are in memory now; the file is written afresh at quit.
    file.remove();
    QList<QJsonObject> restored;
    for (const QJsonValue &value : saved) {
        const QJsonObject signal = value.toObject();
        if (signal.value(QStringLiteral("type")).isString() &&
            signal.value(QStringLiteral("appID")).isString())
            restored.append(signal);
    }
    // Earlier than anything sent in this run, so they keep their place at the front.
    m_queue = restored + m_queue;
    enforceLimit();
}

QList<QJsonObject> TelemetryClient::queuedSignals() const
{
    return m_inFlight + m_queue;
}
