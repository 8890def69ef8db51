/*
 * Gives new local adjustments numbered, translated names and keeps one counter per type code.
 * nextName hands out the next number, while noteName raises the counter past a name already in
 * use, so names met elsewhere have to be noted before new ones are made. A separate function
 * collects the luminosity mask's range values.
 */
#include "filter/controlPoint/AdjustmentNaming.h"

#include "filter/controlPoint/Type.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace ui::controlPoint {

const std::unordered_map<int, int> kFirstAdjustmentNumbers{
    {PositivePoint, 1}, {PositiveLine, 1}, {AxialLine, 1}, {PositivePolygon, 1}, {EllipticalPoint, 1}, {LuminosityMask, 1},
};

const QStringList kLuminosityMaskRangeParameters{
    QStringLiteral("FadeInStart"), QStringLiteral("FadeInEnd"), QStringLiteral("FadeOutStart"), QStringLiteral("FadeOutEnd")};

AdjustmentNameCounters::AdjustmentNameCounters() : counters(kFirstAdjustmentNumbers) {}

void AdjustmentNameCounters::reset()
{
    counters = kFirstAdjustmentNumbers;
}

// Several type codes share one text, and any code not listed is a "Control Point". The literals
// are marked for the translation tools because translate receives them through a variable, which
// those tools cannot read; the marked context must match the one passed to translate.
QString AdjustmentNameCounters::displayName(int typeCode)
{
    const char* name = nullptr;
    switch (typeCode) {
    case PositiveLine:
    case NeutralLine:
    case NegativeLine:
    case AxialLine:
        name = QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Control Line");
        break;
    case PositivePolygon:
        name = QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Control Polygon");
        break;
    case LuminosityMask:
        name = QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Luminosity Mask");
        break;
    default:
        name = QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Control Point");
        break;
    }
    return QCoreApplication::translate("ui::controlPoint::LocalAdjustmentsController", name);
}

QString AdjustmentNameCounters::nextName(int typeCode)
{
    // A kind outside the table (no geometry reports one) numbers from 1 too.
    const auto [counter, inserted] = counters.try_emplace(typeCode, 1);
    // The stored value is the number to use now, so the first polygon becomes 1 and leaves 2
    // behind.
    const int number = counter->second++;
    return displayName(typeCode) + QLatin1Char(' ') + QString::number(number);
}

void AdjustmentNameCounters::noteName(int typeCode, const QString& name)
{
    // The comparison uses the current translation, so a name made in another language is not
    // recognised and leaves the counter alone.
    const QString prefix = displayName(typeCode) + QLatin1Char(' ');
    if (!name.startsWith(prefix))
        return;
    bool isNumber = false;
    const int number = name.mid(prefix.size()).toInt(&isNumber);
    // The largest int is refused because number + 1 below would overflow.
    if (!isNumber || number < 0 || number == std::numeric_limits<int>::max())
        return;
    int& counter = counters.try_emplace(typeCode, 1).first->second;
    // The counter only grows: at 3, "Control Point 7" raises it to 8 and "Control Point 2" leaves
    // it at 3.
    counter = std::max(counter, number + 1);
}

std::vector<std::pair<QString, double>>
luminosityMaskRangeValues(const std::function<std::optional<double>(const QString&)>& maskParameter)
{
    // Keeps the order of the parameter list and leaves out those for which the callback has no
    // value.
    std::vector<std::pair<QString, double>> values;
    for (const QString& name : kLuminosityMaskRangeParameters) {
        if (const std::optional<double> value = maskParameter(name))
            values.emplace_back(name, *value);
    }
    return values;
}

} // namespace ui::controlPoint
