/*
 * Turns usage events into HTTP requests in three stages. The public methods collect an event's
 * properties on the caller's thread and emit sendEventRequest; sendEvent, on the sender's thread,
 * checks consent, picks the token and encodes the record; a job in m_requests does the blocking
 * request. The job posts its result back to onFinished on the sender's thread. The flag m_stopping
 * is shared with the jobs, so the destructor can end a request that is under way.
 */
#include "statistics/StatisticsSender.h"

#include "statistics/ProjectTokenChoice.h"

#include <common/TaskQueue.h>
#include <hostDetector/HostDetector.h>
#include <mixpanel/Base64.h>
#include <mixpanel/HttpClient.h>
#include <mixpanel/ServiceConfiguration.h>
#include <mixpanel/StatisticsConstants.h>
#include <vuz/OrvUserID.h>
#include <vuz/SystemUtils.h>

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

namespace {

QString userId()
{
    return QString::fromUtf8(vuz::getOrCreateUserID());
}

QString launchedBy()
{
    return hostDetector::detectHost().name();
}

} // namespace

// The connection is automatic: an emit from another thread is queued and needs the sender's thread
// to run an event loop, while an emit on the sender's own thread runs sendEvent before it returns.
StatisticsSender::StatisticsSender()
    : m_stopping(std::make_shared<std::atomic<bool>>(false)), m_requests(std::make_unique<common::TaskQueue>())
{
    // Events come from any thread; they are built here, on the sender's thread.
    connect(this, &StatisticsSender::sendEventRequest, this, &StatisticsSender::sendEvent);
}

StatisticsSender::~StatisticsSender()
{
    *m_stopping = true;
    // Comes after the flag is raised, so that a request polling shouldStop already sees it while
    // the queue is being stopped.
    m_requests->stopQueue();
}

// userId() is evaluated before the emit, so its cost falls on the calling thread and not on the
// sender's.
void StatisticsSender::sendInAppMessageEvent(bool linkOpened, const QString& title)
{
    Q_EMIT sendEventRequest(QStringLiteral("In-app message"),
                            {{QStringLiteral("Action"), linkOpened ? QStringLiteral("Link opened") : QStringLiteral("Closed")},
                             {QStringLiteral("Title"), title},
                             {QStringLiteral("distinct_id"), userId()}});
}

void StatisticsSender::sendMetaPresetsEvent(const std::string& metaPreset, bool smartLayer)
{
    Q_EMIT sendEventRequest(QStringLiteral("Meta Presets"),
                            {{QStringLiteral("Meta Preset"), QString::fromUtf8(metaPreset)},
                             {QStringLiteral("Type of Layer"), smartLayer ? QStringLiteral("Smart") : QStringLiteral("Regular")},
                             {QStringLiteral("OS Version"), QSysInfo::prettyProductName()},
                             {QStringLiteral("Launched By"), launchedBy()},
                             {QStringLiteral("Plugin Version"), QString::fromLatin1(kPluginVersion)},
                             {QStringLiteral("distinct_id"), userId()}});
}

// Reports the launch as a session start whose properties are mostly fixed; the filter's name goes
// out as "PresetName".
void StatisticsSender::sendSessionStartedQuellPredefFilter(const QString& filterName)
{
    Q_EMIT sendEventRequest(QStringLiteral("Session Started"),
                            {{QStringLiteral("Plugin Name"), QStringLiteral("Quell")},
                             {QStringLiteral("OS Version"), QSysInfo::prettyProductName()},
                             {QStringLiteral("Started From"), QStringLiteral("Kestrel tool")},
                             {QStringLiteral("Application Type"), QStringLiteral("Photoshop")},
                             {QStringLiteral("PresetName"), filterName},
                             {QStringLiteral("Launched By"), launchedBy()},
                             {QStringLiteral("Plugin Version"), QString::fromLatin1(kPluginVersion)},
                             {QStringLiteral("Automation"), QStringLiteral("UI Skipped")},
                             {QStringLiteral("distinct_id"), userId()}});
}

// Goes from consent to token to record, and each early return drops the event for good. The
// consent check stays first, so that without consent neither the token is chosen nor a request
// queued.
void StatisticsSender::sendEvent(const QString& event, const QVariantMap& properties)
{
    const auto configuration = vel::services::ServiceConfiguration::read();
    if (!configuration.statisticsAllowed()) {
        qDebug().noquote() << "Usage statistics are off or not consented to:" << event << "is not sent";
        return;
    }
    // A configuration that cannot be read drops this event only; the next one tries again.
    const QString configPath = QString::fromStdWString(vuz::getVelZuradezudiConfigPath());
    const ProjectTokenChoice choice = chooseProjectToken(configPath);
    if (!choice.token) {
        qCritical().noquote() << choice.error;
        return;
    }
    // Refers into the local configuration, so it is valid only within this call; the job below
    // gets copies instead.
    const std::string& token =
        *choice.token == ProjectToken::Sandbox ? configuration.sandboxToken : configuration.productionToken;
    if (token.empty()) {
        qDebug().noquote() << "No project token is configured:" << event << "is not sent";
        return;
    }

    QJsonObject members = QJsonObject::fromVariantMap(properties);
    // insert() replaces an existing key, so a property named "token" or "time" passed in by an
    // event method would be overwritten.
    members.insert(QStringLiteral("token"), QString::fromStdString(token));
    // Taken in milliseconds when the record is built, so waiting in the queue does not shift the
    // event's time.
    members.insert(QStringLiteral("time"), QJsonValue(qint64(QDateTime::currentMSecsSinceEpoch())));
    const QJsonObject record{{QStringLiteral("event"), event}, {QStringLiteral("properties"), members}};
    const QByteArray text = QJsonDocument(record).toJson(QJsonDocument::Indented);
    // Base64 holds "+" and "/", which a query does not carry as they are.
    const std::string query =
        mixpanel::kRequestDataPrefix + vel::http::percentEncode(mixpanel::base64::encode(text.toStdString()));

    auto options = configuration.network;
    // The lambda holds its own share of the flag, so the flag stays valid for as long as any copy
    // of the options exists.
    options.shouldStop = [stopping = m_stopping] { return stopping->load(); };
    // Everything but this is captured by value, because the job runs after sendEvent has returned.
    // The job uses this to post its answer, so the sender must exist until the job has done so.
    m_requests->enqueue([this, event, host = configuration.statisticsServer, query, options] {
        std::string answer;
        const bool delivered = vel::http::get(host, mixpanel::kTrackPath, query, {}, answer, options);
        // Queued onto the sender's thread, so onFinished does not run on the worker. Qt discards
        // the posted call if the sender is destroyed before it is handled.
        QMetaObject::invokeMethod(
            this, [this, event, delivered, answer] { onFinished(event, delivered, QByteArray::fromStdString(answer)); },
            Qt::QueuedConnection);
    });
}

// Only logs the outcome: an undelivered event is not queued again.
void StatisticsSender::onFinished(const QString& event, bool delivered, const QByteArray& answer)
{
    if (delivered)
        qDebug().noquote() << "no error:" << event << QString::fromUtf8(answer);
    else
        qDebug().noquote() << "error:" << event << "was not delivered" << QString::fromUtf8(answer);
}
