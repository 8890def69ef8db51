#pragma once

#include <QString>
#include <cstdint>
#include <limits>

namespace ui::image {

// Ids of the images an image provider stores: the kind, "_" and a time
// stamp in microseconds of the steady clock. A stamp is never handed out
// twice, so two images of one microsecond still get two addresses and the
// view reloads the second. One per provider, GUI thread only.
class ImageIdClock {
public:
    QString makeImageId(const QString& kind);
    // The same at the given time.
    QString makeImageId(const QString& kind, std::int64_t microseconds);

private:
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
};

} // namespace ui::image
