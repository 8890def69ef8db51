#include "screenUtils/ScreenChangedWatcher.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>

namespace ui::screenUtils {

ScreenChangedWatcher::ScreenChangedWatcher(QObject* parent) : QObject(parent)
{
    quietPeriod.setSingleShot(true);
    quietPeriod.setInterval(kQuietPeriodMs);
    connect(&quietPeriod, &QTimer::timeout, this, &ScreenChangedWatcher::endWaiting);
}

bool ScreenChangedWatcher::startMonitoring(const QString& windowName)
{
    for (QWindow* candidate : QGuiApplication::allWindows()) {
        if (candidate->objectName() == windowName) {
            m_window = candidate;
            break;
        }
    }
    if (!m_window) {
        qWarning() << "Window " << windowName << " not found";
        return false;
    }
    connect(m_window, &QWindow::screenChanged, this, &ScreenChangedWatcher::onScreenChanged);
    Q_EMIT screenChanged(m_window->screen());
    Q_EMIT colorProfileShouldBeChecked();
    return true;
}

WId ScreenChangedWatcher::windowId() const
{
    return m_window ? m_window->winId() : 0;
}

void ScreenChangedWatcher::onScreenChanged(QScreen* screen)
{
    // Installing again while installed leaves one filter.
    m_window->installEventFilter(this);
    quietPeriod.start();
    Q_EMIT screenChanged(screen);
}

bool ScreenChangedWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::NonClientAreaMouseButtonRelease)
        endWaiting();
    return QObject::eventFilter(watched, event);
}

void ScreenChangedWatcher::endWaiting()
{
    quietPeriod.stop();
    m_window->removeEventFilter(this);
    Q_EMIT colorProfileShouldBeChecked();
}

} // namespace ui::screenUtils
