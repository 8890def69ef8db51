/*
 * Keeps the base angles of the rotation handles and computes the line from the centre to one of
 * them.
 */
#include "decoration/RotateHandles.h"

namespace ui::filter::decoration {

const std::map<std::uint64_t, double> kRotateHandleAngles{{0, 0.0}, {1, 90.0}, {2, 180.0}, {3, 270.0}};

std::optional<QLineF> rotateHandleLine(int index, QPointF center, double length, double rotateStrength)
{
    if (index < 0)
        return std::nullopt;
    const auto found = kRotateHandleAngles.find(static_cast<std::uint64_t>(index));
    if (found == kRotateHandleAngles.end())
        return std::nullopt;
    // The polar line starts at the origin, hence the translation; handle 1 at strength 30 points
    // to 60 degrees.
    QLineF line = QLineF::fromPolar(length, found->second - rotateStrength);
    line.translate(center);
    return line;
}

} // namespace ui::filter::decoration
