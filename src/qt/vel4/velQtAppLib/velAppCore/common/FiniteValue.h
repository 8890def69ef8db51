#pragma once

#include <QPointF>

namespace ui::common {

// A number a view hands over is used only when it is finite: NaN and the
// infinities are refused, with a warning that names the receiver.
bool acceptedFromView(double value, const char* receiver);
bool acceptedFromView(QPointF point, const char* receiver);

} // namespace ui::common
