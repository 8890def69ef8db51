/*
 * Makes default names for local adjustments from a translated kind name and a counter per kind,
 * and reads such names back. Handing out a name takes the counter's number and moves the counter
 * on. A name that already exists in the same form pushes its kind's counter past its number, so
 * the two directions have to agree on the form.
 */
#include "controlPoint/AdjustmentNaming.h"

#include "interfaces/LocalAdjustmentType.h"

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

QString AdjustmentNameCounters::displayName(int typeCode)
{
    // The switch only marks the literals for translation; the lookup at the end must use the
    // context they were marked with.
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

int numberAfter(int n)
{
    return n == std::numeric_limits<int>::max() ? n : n + 1;
}

std::optional<int> numberAfterPrefix(const QString& name, const QString& prefix)
{
    // The blank belongs to what is matched: with the prefix "Control Point", "Control Point 5"
    // gives 5 and "Control Point5" gives none.
    const QString start = prefix + QLatin1Char(' ');
    if (!name.startsWith(start))
        return std::nullopt;
    const QString digits = name.mid(start.size());
    // toInt alone would also take a sign, so "Control Point -3" has to be turned away here.
    if (digits.isEmpty() || std::any_of(digits.begin(), digits.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return std::nullopt;
    bool isNumber = false;
    const int number = digits.toInt(&isNumber);
    return isNumber ? std::optional<int>(number) : std::nullopt;
}

QString AdjustmentNameCounters::nextName(int typeCode)
{
    const int number = take(typeCode);
    return displayName(typeCode) + QLatin1Char(' ') + QString::number(number);
}

int AdjustmentNameCounters::take(int typeCode)
{
    // A kind outside the table (no geometry reports one) numbers from 1 too.
    int& counter = counters.try_emplace(typeCode, 1).first->second;
    const int number = counter;
    counter = numberAfter(counter);
    return number;
}

void AdjustmentNameCounters::stepBack(int typeCode)
{
    int& counter = counters.try_emplace(typeCode, 1).first->second;
    // Never falls below 1, so stepping back more often than numbers were taken does no harm to the
    // numbering.
    counter = std::max(1, counter - 1);
}

int AdjustmentNameCounters::next(int typeCode) const
{
    const auto counter = counters.find(typeCode);
    return counter == counters.end() ? 1 : counter->second;
}

void AdjustmentNameCounters::setNext(int typeCode, int number)
{
    counters[typeCode] = number;
}

void AdjustmentNameCounters::noteName(int typeCode, const QString& name)
{
    // The name is matched against the display name in the current language, so one made in another
    // language may leave the counter alone.
    const std::optional<int> number = numberAfterPrefix(name, displayName(typeCode));
    if (!number)
        return;
    int& counter = counters.try_emplace(typeCode, 1).first->second;
    // With the next number at 3, a name ending in 7 makes it 8, while one ending in 2 leaves it at
    // 3.
    counter = std::max(counter, numberAfter(*number));
}

std::vector<std::pair<QString, double>>
luminosityMaskRangeValues(const std::function<std::optional<double>(const QString&)>& maskParameter)
{
    std::vector<std::pair<QString, double>> values;
    for (const QString& name : kLuminosityMaskRangeParameters) {
        // A parameter without a value is left out, so the result can be shorter than the table or
        // empty.
        if (const std::optional<double> value = maskParameter(name))
            values.emplace_back(name, *value);
    }
    return values;
}

} // namespace ui::controlPoint
