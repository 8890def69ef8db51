#pragma once

#include <QObject>

namespace ui::controlPoint {

// How a click selects: alone, added to the selection, as a range, or a
// range added to the selection.
class LocalAdjustmentSelectTypeClass {
    Q_GADGET

public:
    enum Value { SimpleSelect = 0, AddSelect = 1, RangeSelect = 2, AddRangeSelect = 3 };
    Q_ENUM(Value)

private:
    LocalAdjustmentSelectTypeClass() = default;
};

} // namespace ui::controlPoint
