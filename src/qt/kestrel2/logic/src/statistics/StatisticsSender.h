#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <string>

namespace common {
class TaskQueue;
}

// The palette's usage events: a meta-preset launch, a launch of one of the
// noise-reduction application's predefined filters, and an in-app message
// opened or closed. Each event is one HTTPS GET of the statistics service
// through the suite's HTTP client, sent only while statistics are switched on
// and consented to (the online services' configuration). The event methods
// may be called from any thread; the event is built on the sender's thread
// and the request runs on a worker of its own, so nobody waits for the network.
class StatisticsSender : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kPluginVersion = "7.0.4.1";

    StatisticsSender();
    // Ends a request under way at once; events not yet sent are dropped.
    ~StatisticsSender() override;

    void sendInAppMessageEvent(bool linkOpened, const QString& title);
    void sendMetaPresetsEvent(const std::string& metaPreset, bool smartLayer);
    void sendSessionStartedQuellPredefFilter(const QString& filterName);

Q_SIGNALS:
    // The one way in: an event's name and its properties.
    void sendEventRequest(const QString& event, const QVariantMap& properties);

private:
    void sendEvent(const QString& event, const QVariantMap& properties);
    void onFinished(const QString& event, bool delivered, const QByteArray& answer);

    std::shared_ptr<std::atomic<bool>> m_stopping;
    std::unique_ptr<common::TaskQueue> m_requests;
};
