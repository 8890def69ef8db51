/*
 * Keeps a hovered flag in step with the pointer from two sources: hover events, and a look at the
 * global cursor position when the application becomes active. Both set the flag first, then emit
 * hoverEnter or hoverLeave, then hoveredChanged. Setting the property directly emits
 * hoveredChanged alone.
 */
#include "customTypes/SimpleHoverHandler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHoverEvent>

namespace ui::velControls {

SimpleHoverHandler::SimpleHoverHandler(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptHoverEvents(true);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &SimpleHoverHandler::onApplicationStateChanged);
}

void SimpleHoverHandler::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
}

void SimpleHoverHandler::changeCursor(Qt::CursorShape cursor)
{
    setCursor(cursor);
}

void SimpleHoverHandler::hoverEnterEvent(QHoverEvent*)
{
    m_hovered = true;
    Q_EMIT hoverEnter();
    Q_EMIT hoveredChanged();
}

void SimpleHoverHandler::hoverLeaveEvent(QHoverEvent* event)
{
    // A child that takes the hover leaves the pointer inside.
    if (!m_hovered || contains(event->position()))
        return;
    m_hovered = false;
    Q_EMIT hoverLeave();
    Q_EMIT hoveredChanged();
}

void SimpleHoverHandler::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    // The cursor position is in screen coordinates, while contains expects the item's own.
    const bool inside = contains(mapFromGlobal(QCursor::pos()));
    // Returning to the application with the pointer on the same side of the item's edge emits
    // nothing.
    if (inside == m_hovered)
        return;
    m_hovered = inside;
    if (inside)
        Q_EMIT hoverEnter();
    else
        Q_EMIT hoverLeave();
    Q_EMIT hoveredChanged();
}

} // namespace ui::velControls
