// Our TelemetryDeck ingest client: queues signals, uploads them in batches, keeps what fails.
#pragma once

#include "error.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <expected>
#include <qcoro/qcorotask.h>

class TelemetryClient : public QObject {
    Q_OBJECT
public:
    using Parameters = QMap<QString, QString>;

    // How an upload ended: accepted, refused for good (the batch is dropped), or failed for now
    // (the batch goes back to the queue and the next try waits longer).
    enum class Delivery { Delivered, Dropped, Kept };
    Q_ENUM(Delivery)

    // The service's own limits and rhythm; tests shorten the waits instead of sleeping.
    struct Timing {
        std::chrono::milliseconds flushInterval{10'000};
        std::chrono::milliseconds firstRetry{10'000};
        std::chrono::milliseconds longestRetry{300'000};
        std::chrono::milliseconds requestTimeout{30'000};
    };
    static constexpr qsizetype maximumBatch = 100;
    static constexpr qsizetype maximumQueued = 10'000;
    // The random identifier of this installation, kept in the settings; only its hash leaves.
    static inline const QString installIdKey = QStringLiteral("telemetryInstallId");
    // The person's choice on the account tab; signals go out only while it is on (the default).
    static inline const QString sharingKey = QStringLiteral("shareUsageData");

    explicit TelemetryClient(QString cacheFile, QObject *parent = nullptr);
    // Whatever is still queued is written to the cache file, for the next launch.
    ~TelemetryClient() override;

    // The application's client, created on first use and saved when the application quits.
    static TelemetryClient *shared();
    // The queue's file in the user's cache folder.
    static QString defaultCacheFile();
    // The stored choice; on until the person turns it off.
    static bool sharingAllowedSetting();
    // Makes the settings file readable and writable by its owner alone. Later saves keep the
    // mode, as settings are saved by replacing the file with a copy that takes the old mode.
    static void restrictSettingsFile();

    // Sets where and as whom signals go, takes back what the last run could not send, and starts
    // the upload timer. Refuses an endpoint that ServiceAddress does not accept.
    std::expected<void, Error> configure(const QString &appID, const QString &endpoint);
    bool isConfigured() const { return !m_appID.isEmpty(); }
    QUrl endpoint() const { return m_endpoint; }
    void setTiming(const Timing &timing);

    bool isSharingAllowed() const { return m_sharing; }
    // Stores the choice. Off: nothing more is queued or sent, the upload under way is cancelled,
    // and the queue, in memory and on disk, is thrown away. On again: new signals flow again.
    void setSharingAllowed(bool allowed);

    // Until the person has seen the choice (on a first run), signals are queued and kept at quit
    // as ever, but nothing is uploaded: turning sharing off then drops them unsent.
    void holdUploads();
    // The person went on with the choice in view: what waited goes out now, if sharing is on.
    void releaseUploads();
    bool isHoldingUploads() const { return m_holding; }

    // Queues one signal; the oldest go when the queue is full. Nothing while sharing is off.
    void send(const QString &type, const Parameters &parameters);
    // Uploads soon instead of at the next tick (still after a back-off wait).
    void requestImmediateUpload();
    // Writes the queue, including a batch still on its way, to the cache file.
    void saveQueue() const;

    // Oldest first, including the batch being uploaded.
    QList<QJsonObject> queuedSignals() const;
    // While uploads back off after a failure, the wait before the next try; zero otherwise.
    std::chrono::milliseconds retryWait() const
    {
        return m_retryTimer.isActive() ? m_retryTimer.intervalAsDuration()
                                       : std::chrono::milliseconds(0);
    }
    QString clientUser() const { return m_clientUser; }
    QString sessionID() const { return m_sessionID; }

signals:
    void uploadFinished(TelemetryClient::Delivery delivery, int httpStatus);
    void sharingAllowedChanged();

private:
    void uploadIfPossible();
    QCoro::Task<> uploadBatch();
    void finishUpload(Delivery delivery, int status, const QString &reason);
    void restoreSavedQueue();
    void enforceLimit();

    QString m_cacheFile;
    QString m_appID;
    QUrl m_endpoint;
    QString m_clientUser;
    QString m_sessionID;
    Timing m_timing;
    QList<QJsonObject> m_queue;
    QList<QJsonObject> m_inFlight;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_flushTimer;
    QTimer m_retryTimer;
    int m_failures = 0;
    // Bumped when sharing is turned off, so an upload that ends afterwards keeps nothing.
    int m_generation = 0;
    bool m_uploadQueued = false;
    bool m_sharing = true;
    bool m_holding = false;
};
