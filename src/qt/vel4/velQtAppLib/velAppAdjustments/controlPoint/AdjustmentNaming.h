#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ui::controlPoint {

// The number the first local adjustment of each kind (the kind code its
// geometry reports) gets in its default name.
extern const std::unordered_map<int, int> kFirstAdjustmentNumbers;
// The luminosity mask's range parameters, copied into the adjustment's
// sliders after each edit of the mask, in this order.
extern const QStringList kLuminosityMaskRangeParameters;

// The default names of new local adjustments, one counter per kind code:
// the kind's display name, a blank and the counter.
class AdjustmentNameCounters {
public:
    AdjustmentNameCounters();
    // Numbering starts again at the first numbers.
    void reset();
    QString nextName(int typeCode);
    // The kind's next number, which then grows (up to the largest int).
    int take(int typeCode);
    // Gives the last number taken back.
    void stepBack(int typeCode);
    int next(int typeCode) const;
    void setNext(int typeCode, int number);
    // A name of the kind's form "<display name> <n>" keeps the kind's next
    // number above n.
    void noteName(int typeCode, const QString& name);
    // Translated in the context of the local-adjustments controller.
    static QString displayName(int typeCode);

private:
    std::unordered_map<int, int> counters;
};

// The number that ends a name of the form "<prefix> <n>"; none for any
// other name or a number past the int range.
std::optional<int> numberAfterPrefix(const QString& name, const QString& prefix);
// n + 1, the largest int staying the largest.
int numberAfter(int n);

// The (name, value) pairs of the range parameters, in their refresh order,
// for which the mask's geometry holds a value.
std::vector<std::pair<QString, double>>
luminosityMaskRangeValues(const std::function<std::optional<double>(const QString&)>& maskParameter);

} // namespace ui::controlPoint

// The noise-reduction application's two models of local-adjustment parameters.
inline const QString kLocalAdjustmentsParamsColorModel = QStringLiteral("LocalAdjustmentsParamsColor");
inline const QString kLocalAdjustmentsParamsContrastModel = QStringLiteral("LocalAdjustmentsParamsContrast");
