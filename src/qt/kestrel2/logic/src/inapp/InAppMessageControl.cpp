#include "inapp/InAppMessageControl.h"

#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

void InAppMessageProvider::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

InAppMessageControl::InAppMessageControl(const QString& feedUrl, std::shared_ptr<KestrelSettings> settings,
                                         std::shared_ptr<StatisticsSender> statistics, QObject* parent)
    : QObject(parent), m_feedUrl(feedUrl), m_settings(std::move(settings)), m_statistics(std::move(statistics))
{
}

InAppMessageControl::~InAppMessageControl() = default;

void InAppMessageControl::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
    m_provider.registerProperties(engine, QStringLiteral("inAppMessageProvider"));
}

void InAppMessageControl::readLastMessage() {}
