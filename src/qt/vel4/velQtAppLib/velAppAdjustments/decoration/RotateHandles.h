#pragma once

#include <QLineF>
#include <QPointF>
#include <cstdint>
#include <map>
#include <optional>

namespace ui::filter::decoration {

// The base angles of the zoom-and-rotate blur's four rotation handles, in
// degrees as QLineF counts them (counter-clockwise, 0 pointing right).
extern const std::map<std::uint64_t, double> kRotateHandleAngles;

// The line from the centre to handle index: its base angle turned back by
// "rotateStrength", of the given length; none for an index without a handle.
std::optional<QLineF> rotateHandleLine(int index, QPointF center, double length, double rotateStrength);

} // namespace ui::filter::decoration
