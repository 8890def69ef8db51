#pragma once

#include <QDebug>
#include <QObject>

namespace ui::controlPoint {
Q_NAMESPACE

// The kinds of local adjustment; the descriptions name them by these names.
enum Type {
    None = 0,
    PositivePoint = 1,
    NeutralPoint = 2,
    NegativePoint = 3,
    PositiveLine = 4,
    NeutralLine = 5,
    NegativeLine = 6,
    AxialLine = 7,
    EllipticalPoint = 8,
    PositivePolygon = 9,
    LuminosityMask = 10,
    MaxValue = LuminosityMask,
};
Q_ENUM_NS(Type)

// The kind's name, unquoted; the stream stays without spaces from then on.
QDebug operator<<(QDebug debug, Type type);

} // namespace ui::controlPoint
