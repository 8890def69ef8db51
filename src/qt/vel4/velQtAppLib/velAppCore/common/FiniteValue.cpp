/*
 * Screens numbers that come from views; a point passes when both of its coordinates do.
 */
#include "common/FiniteValue.h"

#include <QDebug>
#include <cmath>

namespace ui::common {

bool acceptedFromView(double value, const char* receiver)
{
    if (std::isfinite(value))
        return true;
    qWarning().noquote() << receiver << "refused the value" << value << "that is not a finite number";
    return false;
}

bool acceptedFromView(QPointF point, const char* receiver)
{
    // A refused x ends the test, so a point logs at most one warning.
    return acceptedFromView(point.x(), receiver) && acceptedFromView(point.y(), receiver);
}

} // namespace ui::common
