#include "window/GuiPositionManager.h"

#include "settings/KestrelSettings.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

GuiPositionManager::GuiPositionManager(QWindow& window, const QWindow& hostWindow,
                                       std::shared_ptr<KestrelSettings> settings, QObject* parent)
    : QObject(parent), m_window(&window), m_hostWindow(&hostWindow), m_settings(std::move(settings))
{
}

GuiPositionManager::~GuiPositionManager() = default;

void GuiPositionManager::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}
