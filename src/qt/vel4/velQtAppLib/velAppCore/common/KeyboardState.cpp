/*
 * Turns the key events seen by an event filter into one pressed and held state per key. Each event
 * goes through processEvent, which either releases every key on a loss of the keyboard or updates
 * the map and signals the change. A key missing from the map is up, and the filter lets every
 * event pass on.
 */
#include "common/KeyboardState.h"

#include <QDebug>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui {

std::ostream& operator<<(std::ostream& stream, const KeyState& state)
{
    return stream << "pressed: " << state.isPressed << "; held: " << state.isHeld;
}

KeyboardState& KeyboardState::instance()
{
    // Never deleted, so the reference stays valid while other static objects are destroyed at
    // exit.
    static KeyboardState* state = new KeyboardState;
    return *state;
}

bool KeyboardState::eventFilter(QObject* watched, QEvent* event)
{
    processEvent(event);
    return QObject::eventFilter(watched, event);
}

bool KeyboardState::losesKeyboard(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::ApplicationStateChange:
        return static_cast<const QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive;
    case QEvent::FocusOut:
        // Focus moving between items of the same window has another reason and keeps the keys
        // down.
        return static_cast<const QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
    case QEvent::WindowDeactivate:
        return true;
    default:
        return false;
    }
}

void KeyboardState::releaseAll()
{
    // Keys let go of while another window had the keyboard send no release here.
    while (!keys.empty()) {
        const auto [key, previous] = *keys.begin();
        // Erased before the signal, so that a slot asking state() already sees the key up; taking
        // begin() anew each round tolerates slots that change the map.
        keys.erase(keys.begin());
        Q_EMIT stateChanged(static_cast<Qt::Key>(key), KeyState(), previous);
    }
}

void KeyboardState::processEvent(QEvent* event)
{
    if (losesKeyboard(event)) {
        releaseAll();
        return;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    KeyState next{event->type() == QEvent::KeyPress, keyEvent->isAutoRepeat()};
    const auto found = keys.find(key);
    const bool known = found != keys.end();
    // Drops repeats of a held key, the same event seen again on its way through parent objects,
    // and the release of a key that is not down.
    if ((known && found->second.isHeld && next.isHeld) || (known && found->second == next) ||
        (!known && !next.isPressed))
        return;
    qDebug() << keyEvent;
    const KeyState previous = known ? found->second : KeyState();
    if (next.isPressed || next.isHeld) {
        // An auto-repeat release still means the key is down.
        next.isPressed = true;
        // Press, auto-repeat press, final release gives {true, false}, {true, true}, then removal,
        // with one signal for each step.
        keys[key] = next;
    } else {
        keys.erase(key);
        next = KeyState();
    }
    Q_EMIT stateChanged(static_cast<Qt::Key>(key), next, previous);
}

KeyState KeyboardState::state(Qt::Key key) const
{
    const auto found = keys.find(key);
    return found == keys.end() ? KeyState() : found->second;
}

void KeyboardState::registerContextProperty(QQmlEngine& engine)
{
    engine.rootContext()->setContextProperty(QStringLiteral("KeyboardState"), this);
}

} // namespace ui
