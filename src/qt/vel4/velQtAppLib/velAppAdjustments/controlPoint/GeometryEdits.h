#pragma once

#include "controlPoint/ILocalAdjustmentsController.h"

#include <QPointF>

namespace ui::controlPoint {

// Stores the value when it differs; whether it did.
template <typename T>
bool storeIfDifferent(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// The edit that moves an adjustment's centre to a normalized point and
// refreshes its preview values, first or after as the gesture has it; true
// when either changed.
inline ILocalAdjustmentsController::EditFunction centerMove(ILocalAdjustmentsController* owner, QPointF normalized,
                                                           bool refreshViewFirst)
{
    return [owner, normalized, refreshViewFirst](LocalAdjustment& adjustment) {
        const bool viewChangedFirst = refreshViewFirst && owner->updateViewGeometry(adjustment);
        const bool moved = adjustment.geometry && adjustment.geometry->setCenter(normalized);
        // The view must show the new centre, whatever the first refresh found.
        const bool viewChangedAfter = (moved || !refreshViewFirst) && owner->updateViewGeometry(adjustment);
        return moved || viewChangedFirst || viewChangedAfter;
    };
}

} // namespace ui::controlPoint
