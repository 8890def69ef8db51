#pragma once

#include <QObject>

namespace ui::common {

// The color channels of the curve and histogram items as QML sees them.
class UICommon {
    Q_GADGET

public:
    enum ColorChannel { R = 0, G = 1, B = 2, RGB = 3, L = 4, TOTAL = 5 };
    Q_ENUM(ColorChannel)
};

} // namespace ui::common
