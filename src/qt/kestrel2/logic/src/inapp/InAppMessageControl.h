#pragma once

#include <QObject>
#include <QString>

#include <memory>

class KestrelSettings;
class QQmlApplicationEngine;
class StatisticsSender;

// The message of the in-app feed that the palette's strip shows.
class InAppMessageProvider : public QObject {
    Q_OBJECT

public:
    explicit InAppMessageProvider(QObject* parent = nullptr) : QObject(parent) {}
    void registerProperties(QQmlApplicationEngine& engine, const QString& name);
};

// The maker's in-app message feed. Until the feed comes, it checks nothing
// and shows no message.
class InAppMessageControl : public QObject {
    Q_OBJECT

public:
    InAppMessageControl(const QString& feedUrl, std::shared_ptr<KestrelSettings> settings,
                        std::shared_ptr<StatisticsSender> statistics, QObject* parent = nullptr);
    ~InAppMessageControl() override;

    // Publishes the control under the name and its message as "inAppMessageProvider".
    void registerProperties(QQmlApplicationEngine& engine, const QString& name);
    Q_INVOKABLE void readLastMessage();

private:
    QString m_feedUrl;
    std::shared_ptr<KestrelSettings> m_settings;
    std::shared_ptr<StatisticsSender> m_statistics;
    InAppMessageProvider m_provider;
};
