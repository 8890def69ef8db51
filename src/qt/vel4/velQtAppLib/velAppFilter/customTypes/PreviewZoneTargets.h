#pragma once

#include "interfaces/LocalAdjustmentType.h"

#include <QObject>
#include <QPointF>
#include <QString>

class QHoverEvent;

namespace ui::velControls {

// What the preview zone asks of the controllers that edit on the image and
// live in other subsystems: each such controller is a QObject that also
// implements its interface here, and announces its mode changes with the
// signals named beside it.

// The local adjustments being added by clicks on the image. Signals:
// addingLocalAdjustmentChanged(), controlLineStored().
class IPreviewLocalAdjustments {
public:
    virtual ~IPreviewLocalAdjustments() = default;
    virtual ui::controlPoint::Type addingLocalAdjustment() const = 0;
    virtual void resetAddingLocalAdjustment(ui::controlPoint::Type type) = 0;
    virtual void deselectAllLocalAdjustments() = 0;
    // At a point of the image section the zone hands over; the new id, or -1.
    virtual int addLocalAdjustment(QPointF position) = 0;
    // Drags the outer point of the control line just added.
    virtual void moveOuterPointOfCurrentLine(QPointF position) = 0;
    virtual void storeHistoryCommand() = 0;
    virtual void emitControlLineStored() = 0;
    // The resource of the adding cursor; empty while nothing is added.
    virtual QString addingCursorImage() const = 0;
    virtual bool isNeutralAdding() const = 0;
    virtual bool isIncompletePolygonPresent() const = 0;
};

// Blur points placed by clicks. Signals: isSelectEnabledChanged(), lastPointSelected().
class IPreviewMotionBlur {
public:
    virtual ~IPreviewMotionBlur() = default;
    virtual bool isSelectEnabled() const = 0;
    virtual void setSelectEnabled(bool enabled) = 0;
    // In the coordinates of the section under the pointer.
    virtual void addBlurPoint(QPointF position) = 0;
};

// The lens rectangle shown under the pointer. Signals: activeChanged(),
// repostHoverEvent(QHoverEvent*).
class IPreviewMultilens {
public:
    virtual ~IPreviewMultilens() = default;
    virtual bool isMultilensSelected() const = 0;
    // At a normalized image point.
    virtual void showDecoration(QPointF position) = 0;
};

} // namespace ui::velControls

Q_DECLARE_INTERFACE(ui::velControls::IPreviewLocalAdjustments, "ui.velControls.IPreviewLocalAdjustments")
Q_DECLARE_INTERFACE(ui::velControls::IPreviewMotionBlur, "ui.velControls.IPreviewMotionBlur")
Q_DECLARE_INTERFACE(ui::velControls::IPreviewMultilens, "ui.velControls.IPreviewMultilens")
