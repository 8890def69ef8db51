/*
 * Remembers the focused item without owning it and signals only a real change, so writing the same
 * item back from QML ends there.
 */
#include "window/RightPanelFocusController.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::window {

void RightPanelFocusController::setFocusedItem(QQuickItem* value)
{
    if (item.data() == value)
        return;
    item = value;
    Q_EMIT focusedItemChanged(value);
}

void RightPanelFocusController::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name + QStringLiteral("Controller"), this);
}

} // namespace ui::window
