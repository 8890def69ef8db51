#include "common/GlobalEventNotifier.h"

#include "crashreporter/CrashReporter.h"

#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtGlobal>

namespace ui::common {

GlobalEventNotifier::GlobalEventNotifier(QObject* parent) : QObject(parent) {}

namespace {

// A press goes to its window first, then to the items under it.
QWindow* windowOfPress(QObject* receiver)
{
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window;
    if (auto* item = qobject_cast<QQuickItem*>(receiver))
        return item->window();
    return nullptr;
}

} // namespace

void GlobalEventNotifier::notePersonActed()
{
    if (personActed)
        return;
    personActed = true;
    Q_EMIT personActedChanged();
}

bool GlobalEventNotifier::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        notePersonActed();
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    if (!mouse)
        return false;
    // QPointF::toPoint rounds half away from zero.
    const QPoint position = mouse->globalPosition().toPoint();
    const int type = static_cast<int>(event->type());
    // The same event travelling up the parent chain of the object hit.
    if (type == lastEventType && position == lastPosition)
        return false;
    lastPosition = position;
    lastEventType = type;
    if (event->type() == QEvent::MouseButtonPress) {
        pressSeen = true;
        notePersonActed();
        Q_EMIT mousePressDetected(position);
        Q_EMIT mousePressDetectedIn(windowOfPress(watched), position);
    } else if (event->type() == QEvent::MouseButtonRelease && pressSeen) {
        Q_EMIT mouseClickDetected(position);
    }
    return false;
}

void GlobalEventNotifier::simulateCrash()
{
    // Ends the process through the crash handler, which keeps the reason.
    crashreporter::simulateCrash("Forced crash report generation");
}

void GlobalEventNotifier::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

} // namespace ui::common
