#include "interfaces/LocalAdjustmentType.h"

#include <QMetaEnum>

namespace ui::controlPoint {

QDebug operator<<(QDebug debug, Type type)
{
    // The first key of a value names it: 10 is LuminosityMask, not MaxValue.
    const char* key = QMetaEnum::fromType<Type>().valueToKey(type);
    debug.nospace() << (key ? key : "");
    return debug;
}

} // namespace ui::controlPoint
