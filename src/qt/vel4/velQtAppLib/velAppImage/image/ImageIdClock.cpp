#include "image/ImageIdClock.h"

#include <chrono>

namespace ui::image {

QString ImageIdClock::makeImageId(const QString& kind)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return makeImageId(kind, std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

QString ImageIdClock::makeImageId(const QString& kind, std::int64_t microseconds)
{
    // Within the microsecond of the last id, count on from it.
    last = microseconds > last ? microseconds : last + 1;
    return QStringLiteral("%1_%2").arg(kind).arg(last);
}

} // namespace ui::image
