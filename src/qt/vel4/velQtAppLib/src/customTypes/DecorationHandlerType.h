#pragma once

#include <QObject>

namespace ui {

// The handles of a rectangular decoration: its corners, its edges and its body.
class DecorationHandlerTypeClass {
    Q_GADGET

public:
    enum HandlerType {
        TOPLEFT = 0,
        TOPRIGHT = 1,
        BOTTOMRIGHT = 2,
        BOTTOMLEFT = 3,
        LEFT = 4,
        TOP = 5,
        RIGHT = 6,
        BOTTOM = 7,
        CENTER = 8,
    };
    Q_ENUM(HandlerType)

private:
    DecorationHandlerTypeClass() = default;
};

using DecorationHandlerType = DecorationHandlerTypeClass::HandlerType;

} // namespace ui
