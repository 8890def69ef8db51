#include "window/GuiPositionManager.h"

#include "settings/KestrelSettings.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QScreen>

namespace {
constexpr const char* kPositionKey = "lastKTposition";
constexpr const char* kScreenKey = "lastKTscreenName";
constexpr int kDefaultOffset = 50;
} // namespace

GuiPositionManager::GuiPositionManager(QWindow& window, const QWindow& hostWindow,
                                       std::shared_ptr<KestrelSettings> settings, QObject* parent)
    : QObject(parent), m_window(&window), m_hostWindow(&hostWindow), m_settings(std::move(settings))
{
    setWindowPosition();
    connect(m_window, &QWindow::xChanged, this, [this](int x) { (isWndCollapsed() ? m_collapsedX : m_expandedX) = x; });
    connect(m_window, &QWindow::yChanged, this, [this](int y) { (isWndCollapsed() ? m_collapsedY : m_expandedY) = y; });
}

GuiPositionManager::~GuiPositionManager() = default;

QPoint GuiPositionManager::defaultPosition(int windowX, int screenHeight, int windowHeight)
{
    return {windowX + kDefaultOffset, screenHeight / 2 - windowHeight / 2 + kDefaultOffset};
}

QPoint GuiPositionManager::initialPosition(const QPoint& defaultPoint, const QString& storedScreen,
                                           const QPoint& storedPoint, const std::vector<ScreenArea>& screens)
{
    for (const ScreenArea& screen : screens) {
        if (screen.name != storedScreen)
            continue;
        qDebug() << "KT window screen" << screen.name;
        if (screen.available.contains(storedPoint))
            return storedPoint;
    }
    return defaultPoint;
}

QPoint GuiPositionManager::collapsedPosition(const QRect& hostWindow, int windowHeight)
{
    return {hostWindow.x(), hostWindow.y() + hostWindow.height() - windowHeight};
}

void GuiPositionManager::setWindowPosition()
{
    QScreen* screen = m_window->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    const QPoint fallback = defaultPosition(m_window->x(), screenHeight, m_window->height());
    qDebug() << "KT window default" << fallback;

    std::vector<ScreenArea> screens;
    for (QScreen* each : QGuiApplication::screens())
        screens.push_back({each->name(), each->availableGeometry()});
    const QPoint stored = m_settings->value(QString::fromLatin1(kPositionKey), fallback).toPoint();
    const QString storedScreen = m_settings->value(QString::fromLatin1(kScreenKey), QString()).toString();
    const QPoint initial = initialPosition(fallback, storedScreen, stored, screens);
    m_expandedX = initial.x();
    m_expandedY = initial.y();
    qDebug() << "KT window initial" << initial;
}

bool GuiPositionManager::isWndCollapsed() const
{
    return m_window && m_window->property("collapsed").toBool();
}

int GuiPositionManager::getWindowX() const
{
    if (isWndCollapsed() && m_hostWindow)
        return collapsedPosition(m_hostWindow->geometry(), m_window->height()).x();
    return m_expandedX;
}

int GuiPositionManager::getWindowY() const
{
    if (isWndCollapsed() && m_hostWindow)
        return collapsedPosition(m_hostWindow->geometry(), m_window->height()).y();
    return m_expandedY;
}

void GuiPositionManager::setWindowX(int dx)
{
    m_window->setX(dx + (isWndCollapsed() ? m_collapsedX : m_expandedX));
    writeWindowPosition();
}

void GuiPositionManager::setWindowY(int dy)
{
    m_window->setY(dy + (isWndCollapsed() ? m_collapsedY : m_expandedY));
    writeWindowPosition();
}

void GuiPositionManager::startWindowMove()
{
    m_window->startSystemMove();
}

void GuiPositionManager::writeWindowPosition() const
{
    m_settings->setValue(QString::fromLatin1(kPositionKey), m_window->framePosition());
    m_settings->setValue(QString::fromLatin1(kScreenKey), m_window->screen() ? m_window->screen()->name() : QString());
}

void GuiPositionManager::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}
