#pragma once

#include "customTypes/DecorationGeometry.h"
#include "decoration/CenterDecorationController.h"
#include "dynamicFilters/FilterModel.h"

#include <QColor>
#include <QCursor>
#include <QDebug>
#include <QPointF>
#include <QPointer>
#include <QMouseEvent>
#include <QQuickPaintedItem>
#include <cmath>
#include <typeinfo>

namespace ui::filter::decoration {

// The painted item of a decoration: it draws its elements from the active
// filter's parameters and lets presses and hovers that miss them through to
// the preview below. A gesture opens its controller's command on its first
// move and stores it on release; a gesture cut short (the item unloaded or
// its grab taken away) drops it, so the controller is free for the next.
template <typename Controller>
class CenterDecorationQuickItem : public QQuickPaintedItem {
public:
    using CommandID = ui::history::HistoryCommandController::CommandID;

    explicit CenterDecorationQuickItem(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent)
    {
        setAcceptedMouseButtons(Qt::AllButtons);
        setAcceptHoverEvents(true);
        setAntialiasing(true);
    }
    ~CenterDecorationQuickItem() override { dropGestureCommand(); }

    void componentComplete() override
    {
        QQuickPaintedItem::componentComplete();
        if (!controller) {
            qCritical().noquote() << "Controller is not initialized in" << typeid(Controller).name();
            return;
        }
        if (auto* model = controller->activeFilterModel())
            QObject::connect(model, &QAbstractItemModel::dataChanged, this, [this] {
                if (controller)
                    Q_EMIT controller->centerShiftChanged();
                update();
            });
        QObject::connect(controller.data(), &CenterDecorationController::centerShiftChanged, this,
                         [this] { update(); });
    }

    // The decoration centre in item pixels.
    virtual QPointF centerPosition() const { return controller->getCenterShift() + imageShift; }
    // The photograph in item pixels; empty without a controller.
    QRectF imageRect() const { return controller ? controller->imageArea().translated(imageShift) : QRectF(); }

protected:
    bool setControllerValue(Controller* value)
    {
        if (controller == value)
            return false;
        controller = value;
        return true;
    }
    void setImageShiftValue(QPointF value)
    {
        if (value == imageShift)
            return;
        imageShift = value;
        update();
    }
    // The item's class name is known only to the item; the controller's to the template.
    bool hasController(const char* itemName) const
    {
        if (!controller)
            qWarning().noquote() << "Controller is not initialized in" << itemName;
        return controller != nullptr;
    }

    void openGestureCommand(CommandID id)
    {
        if (gestureCommandOpen || !controller || id == CommandID::NONE)
            return;
        controller->createParameterHistoryCommand(id);
        gestureCommandOpen = controller->commandPending();
    }
    // The release's end of a gesture: the tooltip hidden, the command stored.
    void finishGesture()
    {
        gestureCommandOpen = false;
        if (!controller)
            return;
        controller->sendPreviewTooltip(QString());
        controller->storeHistoryCommand();
    }
    void dropGestureCommand()
    {
        if (!gestureCommandOpen)
            return;
        gestureCommandOpen = false;
        if (controller)
            controller->dropHistoryCommand();
    }
    bool gestureStarted() const { return gestureCommandOpen; }
    // The release's end of a gesture for an item that kept the grab: stored
    // before the grab goes, since giving it up cancels an open gesture.
    void releaseGesture(QMouseEvent* event)
    {
        finishGesture();
        ungrabMouse();
        QQuickPaintedItem::mouseReleaseEvent(event);
        event->accept();
    }
    // Degrees of the direction from the centre to an item point, as the
    // screen shows it (y down).
    double directionFromCenter(QPointF point) const
    {
        const QPointF g = mapToGlobal(point);
        const QPointF k = mapToGlobal(centerPosition());
        return std::atan2(g.y() - k.y(), g.x() - k.x()) * 57.29577951308232;
    }
    // Called when the gesture was cut short, for the item to forget it.
    virtual void gestureCancelled() {}

    void mouseUngrabEvent() override
    {
        if (!gestureCommandOpen)
            return;
        dropGestureCommand();
        if (controller)
            controller->sendPreviewTooltip(QString());
        gestureCancelled();
        update();
    }

    // Sets the cursor only when it differs; key tells the rotate cursors apart.
    void applyCursor(int key, const QCursor& value)
    {
        if (key == cursorKey)
            return;
        cursorKey = key;
        setCursor(value);
    }
    void applyCursor(Qt::CursorShape shape) { applyCursor(int(shape), QCursor(shape)); }
    void applyRotateCursor(int sector) { applyCursor(kRotateCursorKey + (sector & 7), makeRotateCursor(sector)); }

    QPointer<Controller> controller;
    QColor decorationColor{QStringLiteral("#E0A11A")};
    QPointF imageShift;

private:
    static constexpr int kRotateCursorKey = 1000;
    bool gestureCommandOpen = false;
    int cursorKey = int(Qt::ArrowCursor);
};

} // namespace ui::filter::decoration
