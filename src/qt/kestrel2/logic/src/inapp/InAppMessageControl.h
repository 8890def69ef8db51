#pragma once

#include "inapp/InAppMessageDescription.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

class KestrelSettings;
class QQmlApplicationEngine;
class StatisticsSender;

namespace common {
class TaskQueue;
}
namespace vel::http {
struct Options;
}

// The maker's in-app message feed (RSS over HTTPS): checked at start and
// then once per interval, it shows the newest message that is neither older
// than the one last shown nor as old as the one the user closed, keeps it
// and its icon for starts without a connection, opens its link and reports
// openings and closings. Downloads run on a worker of their own; what they
// bring is handled on the control's thread.
class InAppMessageControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)

public:
    static constexpr int kDefaultInterval = 86400000;

    InAppMessageControl(const QString& feedUrl, std::shared_ptr<KestrelSettings> settings,
                        std::shared_ptr<StatisticsSender> statistics, QObject* parent = nullptr);
    // Ends a download under way at once.
    ~InAppMessageControl() override;

    // Publishes the control under the name, its message as "inAppMessageProvider"
    // and the importance levels as "ImportanceLevel" of "InAppMessageDescription" 1.0.
    void registerProperties(QQmlApplicationEngine& engine, const QString& name);

    // One feed check: starts the download and returns; without a feed the
    // stored message is shown.
    Q_INVOKABLE void readLastMessage();
    Q_INVOKABLE QString getStoredIconFilePath() const { return m_iconFilePath; }
    // The user closed the message: it does not come back.
    Q_INVOKABLE void closeMessage(bool sendStatistics = true);
    // The user clicked the message: its https link opens in the browser.
    Q_INVOKABLE void openUrlInMessage();

    // Reads a feed and shows its newest qualifying message; true only then.
    // The message's icon follows once downloaded.
    bool parseXml(const QByteArray& feed);
    // Shows the stored message, if there is one.
    void displaySavedMessage();
    void setCachePath(const QString& messageFile, const QString& iconFile);
    // A stored date text read; an unreadable one is cleared.
    QDateTime settingByKeyToQDate(const QString& key) const;

    bool isVisible() const { return m_visible; }
    InAppMessageProvider& provider() { return m_provider; }

Q_SIGNALS:
    void visibleChanged(bool visible);
    // A feed check has ended, whatever it found.
    void feedChecked();

private:
    vel::http::Options downloadOptions() const;
    void onFeed(bool fetched, const QByteArray& text);
    void loadIconFromUrl(const QString& address, const QString& dateText);
    void onIcon(const QString& dateText, bool fetched, const QByteArray& bytes);
    void clearLastSavedMessage();
    static void assignDefaultIconMessageDependingOnImportance(InAppMessageDescription& message);
    void setVisible(bool visible);

    QString m_feedUrl;
    std::shared_ptr<KestrelSettings> m_settings;
    std::shared_ptr<StatisticsSender> m_statistics;
    InAppMessageProvider m_provider;
    QString m_currentMessageDate;
    QTimer m_checkTimer;
    bool m_visible = false;
    QString m_messageFilePath;
    QString m_iconFilePath;
    std::shared_ptr<std::atomic<bool>> m_stopping;
    std::unique_ptr<common::TaskQueue> m_downloads;
};
