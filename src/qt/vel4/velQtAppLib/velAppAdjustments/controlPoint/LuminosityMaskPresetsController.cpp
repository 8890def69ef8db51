/*
 * Translates between a run of neighbouring zones in a constant table and the four levels of a
 * mask. selectRangeIndexesFromValue finds the run for given levels, calculateMaskParams returns
 * the levels of the current run, and clicks or property writes move its ends. The run is kept as
 * two zone indices, with -1 for no selection. The list model serves the same table, so its row
 * numbers are also the zone indices.
 */
#include "controlPoint/LuminosityMaskPresetsController.h"

#include <algorithm>
#include <cmath>

namespace ui::controlPoint {

namespace {

QColor grey(int level)
{
    return QColor(level, level, level);
}

LuminosityMaskPreset zone(int a, int b, int c, int d, int background, int label, int border)
{
    return {QVariantList{a, b, c, d}, grey(background), grey(label), grey(border)};
}

} // namespace

// Neighbouring zones overlap: zone 3 fades out from 92 to 132 while zone 4 fades in from 53 to 93.
// Levels are cut off at 0 and 255, so zones 0 and 1 share their first level and zones 9 and 10
// their last. The order matters, as indices and runs refer to it.
const QList<LuminosityMaskPreset> kLuminosityMaskPresets{
    zone(0, 0, 23, 63, 11, 255, 255),          zone(0, 24, 46, 86, 23, 255, 255),
    zone(7, 47, 69, 109, 58, 255, 255),        zone(30, 70, 92, 132, 81, 255, 255),
    zone(53, 93, 115, 155, 104, 255, 255),     zone(76, 116, 140, 180, 128, 255, 255),
    zone(101, 141, 162, 202, 151, 35, 255),    zone(123, 163, 185, 225, 174, 35, 255),
    zone(146, 186, 209, 249, 197, 35, 255),    zone(170, 210, 232, 255, 221, 35, 151),
    zone(193, 233, 255, 255, 255, 35, 151),
};

int LuminosityMaskPresetsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kLuminosityMaskPresets.size());
}

QVariant LuminosityMaskPresetsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= kLuminosityMaskPresets.size())
        return {};
    const LuminosityMaskPreset& preset = kLuminosityMaskPresets.at(index.row());
    switch (role) {
    case ValueRole:
        return preset.value;
    case BackgroundColorRole:
        return preset.backgroundColor;
    case LabelColorRole:
        return preset.labelColor;
    case BorderColorRole:
        return preset.borderColor;
    default:
        return {};
    }
}

QHash<int, QByteArray> LuminosityMaskPresetsModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{ValueRole, "value"},
                                              {BackgroundColorRole, "backgroundColor"},
                                              {LabelColorRole, "labelColor"},
                                              {BorderColorRole, "borderColor"}};
    return names;
}

// The model is a member as well as a child: members are destroyed before the QObject base, so it
// has left the child list before the base deletes its children.
LuminosityMaskPresetsController::LuminosityMaskPresetsController(QObject* parent) : QObject(parent), zones(this) {}

void LuminosityMaskPresetsController::selectRangeIndexesFromValue(double a, double b, double c, double d)
{
    first = -1;
    last = -1;
    const int count = static_cast<int>(kLuminosityMaskPresets.size());
    auto level = [](int zone, int handle) { return kLuminosityMaskPresets.at(zone).value.at(handle).toInt(); };
    // The levels come back from fractions that may have passed through single
    // precision (the engine, stored files): whole levels are compared.
    auto whole = [](double value) { return static_cast<int>(std::lround(value)); };
    for (int zone = 0; zone < count && first < 0; ++zone) {
        // Both levels are compared, since the outer one alone is ambiguous at the ends of the
        // table. Levels 30, 70, 140 and 180 match zone 3 here and zone 5 in the loop below.
        if (level(zone, 0) == whole(a) && level(zone, 1) == whole(b))
            first = zone;
    }
    if (first >= 0) {
        for (int zone = first; zone < count && last < 0; ++zone) {
            if (level(zone, 2) == whole(c) && level(zone, 3) == whole(d))
                last = zone;
        }
        // A fade-in without a matching fade-out is no run, so both indices end up at -1 together.
        if (last < 0)
            first = -1;
    }
    Q_EMIT rangeIndicesChanged();
}

void LuminosityMaskPresetsController::handleMouse(int modifiers, int index)
{
    // With zones 2 to 5 selected, a Shift-click on 7 gives 2 to 7, on 0 gives 0 to 5, and on 3
    // gives zone 3 alone.
    if (!(modifiers & Qt::ShiftModifier) || first < 0 || last < 0) {
        first = index;
        last = index;
    } else if (index < first) {
        first = index;
    } else {
        // A Shift-click right of the run extends it, one inside collapses it.
        const int previousLast = last;
        last = index;
        if (previousLast >= index)
            first = index;
    }
    Q_EMIT rangeIndicesChanged();
}

QVariantList LuminosityMaskPresetsController::calculateMaskParams() const
{
    const int count = static_cast<int>(kLuminosityMaskPresets.size());
    // The setters write each end on its own, so first may be the larger; zones 3 and 5 give 30,
    // 70, 140, 180 in either order.
    const int low = std::min(first, last);
    const int high = std::max(first, last);
    // QML may write any index; only zones of the table have levels.
    if (low < 0 || high >= count)
        return {};
    const QVariantList& lowLevels = kLuminosityMaskPresets.at(low).value;
    const QVariantList& highLevels = kLuminosityMaskPresets.at(high).value;
    return {lowLevels.at(0), lowLevels.at(1), highLevels.at(2), highLevels.at(3)};
}

void LuminosityMaskPresetsController::resetRange()
{
    first = -1;
    last = -1;
    Q_EMIT rangeIndicesChanged();
}

void LuminosityMaskPresetsController::setRangeIndex1(int index)
{
    // Writing the current value back emits nothing, which keeps a two-way QML binding from
    // triggering itself.
    if (index == first)
        return;
    first = index;
    Q_EMIT rangeIndicesChanged();
}

void LuminosityMaskPresetsController::setRangeIndex2(int index)
{
    if (index == last)
        return;
    last = index;
    Q_EMIT rangeIndicesChanged();
}

} // namespace ui::controlPoint
