/*
 * Reads slider descriptions from JSON and converts their values between the slider's range and the
 * engine's. getJsonArray finds the control-points item of a description and hands it to fromJson,
 * which drops unusable elements and keeps the rest. Later, VelCorrectionModel calls engineValue
 * for slider input, uiValue for display and storedEngineValue for dictionaries. Both paths into
 * the engine's range end in the same clamp, which leaves values alone while no range has been set.
 */
#include "filter/VelParameterInfo.h"

#include "common/Utils.h"
#include "filter/DescriptionJson.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Interval = VelParameterInfo::Interval;
using Geometries = VelParameterInfo::Geometries;

// The keys of one element of a description's "parameters" array, in the
// order the reader takes them.
const QString kParamNameKey = QStringLiteral("name");
const QString kParamUiNameKey = QStringLiteral("uiname");
const QString kParamDefaultValueKey = QStringLiteral("defaultValue");
const QString kParamUnitsKey = QStringLiteral("units");
const QString kParamColoredKey = QStringLiteral("colored");
const QString kParamSeparatorOnTopKey = QStringLiteral("separatorOnTop");
const QString kParamBackgroundImageKey = QStringLiteral("backgroundImage");
const QString kParamGroupTitleKey = QStringLiteral("groupTitle");
const QString kParamLeftLabelKey = QStringLiteral("leftLabel");
const QString kParamRightLabelKey = QStringLiteral("rightLabel");
const QString kParamLinkedGroupKey = QStringLiteral("linkedGroup");
const QString kParamDecimalFormatKey = QStringLiteral("decimalFormat");
const QString kParamLocationInDicKey = QStringLiteral("locationInDic");
const QString kParamNeutralPositionValueKey = QStringLiteral("neutralPositionValue");
const QString kParamNeutralLocalAdjDefaultValueKey = QStringLiteral("neutralLocalAdjDefaultValue");
const QString kParamDefaultValueWithLAKey = QStringLiteral("defaultValueWithLA");
const QString kParamShortNameKey = QStringLiteral("shortName");
const QString kParamNameWithPrefixKey = QStringLiteral("nameWithPrefix");
const QString kParamAntennaLabelBackgroundColorKey = QStringLiteral("antennaLabelBackgroundColor");
const QString kParamAntennaLabelTextColorKey = QStringLiteral("antennaLabelTextColor");
const QString kParamAntennaUseDarkHandleKey = QStringLiteral("antennaUseDarkHandle");
const QString kParamRemoveByConditionKey = QStringLiteral("removeByCondition");
const QString kParamGeometriesKey = QStringLiteral("geometries");
// This key names the array itself in the enclosing object; the others name fields of one of its
// elements.
const QString kParamParametersKey = QStringLiteral("parameters");
const QString kUiValueRangeKey = QStringLiteral("UIValueRange");
const QString kEngineValueRangeKey = QStringLiteral("engineValueRange");

using ui::dynamicFilter::json::backgroundImageUrl;
using ui::dynamicFilter::json::compact;
using ui::dynamicFilter::json::neutralAtAnEnd;
using ui::dynamicFilter::json::optionalNumber;
using ui::dynamicFilter::json::range;
using ui::dynamicFilter::json::text;
using ui::dynamicFilter::json::translated;

// Each number is the position of a bit, so {1, 2, 3, 8} gives a set with exactly those four bits
// on.
Geometries kinds(std::initializer_list<int> numbers)
{
    Geometries set;
    for (const int n : numbers)
        set.set(static_cast<std::size_t>(n));
    return set;
}

// The names a "geometries" text may hold and their kinds; built once, on first use.
const std::vector<std::pair<QString, Geometries>>& geometryNames()
{
    // parseGeometries searches for these names as substrings. None of them is contained in
    // another, and a new one must keep it that way, or a text naming the longer would also switch
    // on the shorter one's kinds.
    static const std::vector<std::pair<QString, Geometries>> names{
        {QStringLiteral("AnyPoint"), kinds({1, 2, 3, 8})},
        {QStringLiteral("AnyLine"), kinds({4, 5, 6, 7})},
        {QStringLiteral("AnyPoly"), kinds({9})},
        {QStringLiteral("AnyLumi"), kinds({10})},
        {QStringLiteral("positivePoint"), kinds({1})},
        {QStringLiteral("NeutralPoint"), kinds({2})},
        {QStringLiteral("NegativePoint"), kinds({3})},
        {QStringLiteral("PositiveLine"), kinds({4})},
        {QStringLiteral("NeutralLine"), kinds({5})},
        {QStringLiteral("NegativeLine"), kinds({6})},
        {QStringLiteral("AxialLine"), kinds({7})},
        {QStringLiteral("EllipticalPoint"), kinds({8})},
        {QStringLiteral("PositivePolygon"), kinds({9})},
        {QStringLiteral("LuminosityMask"), kinds({10})},
    };
    return names;
}

} // namespace

// The texts are taken by value and moved into the fields. The geometries text is parsed at once,
// so an empty one makes the parameter apply to all kinds. Fields without an argument here, such as
// linkedGroup, keep their declared defaults.
VelParameterInfo::VelParameterInfo(QString name_, QString uiName_, Interval uiValueRange_, double defaultValue_,
                                   QString units_, Interval engineValueRange_, std::optional<QString> locationInDic_,
                                   QString shortName_, QString nameWithPrefix_, QString antennaLabelBackgroundColor_,
                                   QString antennaLabelTextColor_, bool antennaUseDarkHandle_,
                                   bool removeByCondition_, const QString& geometries_)
    : name(std::move(name_)), uiName(std::move(uiName_)), defaultValue(defaultValue_), units(std::move(units_)),
      uiValueRange(uiValueRange_), engineValueRange(engineValueRange_), locationInDic(std::move(locationInDic_)),
      shortName(std::move(shortName_)), nameWithPrefix(std::move(nameWithPrefix_)),
      antennaLabelBackgroundColor(std::move(antennaLabelBackgroundColor_)),
      antennaLabelTextColor(std::move(antennaLabelTextColor_)), antennaUseDarkHandle(antennaUseDarkHandle_),
      removeByCondition(removeByCondition_), geometries(parseGeometries(geometries_))
{
}

// An empty text means all kinds. Otherwise the names found are combined, whatever separates them:
// "AnyPoint, AxialLine" gives 1, 2, 3, 7 and 8. Names that are not in the table add nothing.
VelParameterInfo::Geometries VelParameterInfo::parseGeometries(const QString& text)
{
    Geometries all;
    all.set();
    if (text.isEmpty())
        return all;
    // The minus sign counts only as the first character and then applies to the whole text:
    // "-AnyLine" gives all kinds except 4, 5, 6 and 7.
    const bool exclusion = text.startsWith(QLatin1Char('-'));
    Geometries named;
    for (const auto& [name, set] : geometryNames()) {
        if (text.contains(name, Qt::CaseInsensitive))
            named |= set;
    }
    return exclusion ? all & ~named : named;
}

std::vector<VelParameterInfo> VelParameterInfo::fromJson(const QJsonObject& object)
{
    std::vector<VelParameterInfo> infos;
    // A missing or wrongly typed array reads as empty, so the result is then an empty vector and
    // not an error.
    for (const QJsonValue element : object.value(kParamParametersKey).toArray()) {
        const QJsonObject entry = element.toObject();
        VelParameterInfo info;
        info.name = text(entry, kParamNameKey);
        info.uiName = translated(entry, kParamUiNameKey);
        // The name is the key under which a value is stored and looked up, so an element without
        // one cannot be used. Only that element is dropped.
        if (info.name.isNull()) {
            qDebug().noquote() << "Failed to readout parameter from config value [" + compact(entry) + "] skipping it";
            continue;
        }
        // The default is 0 when the key is missing or does not hold a number.
        info.defaultValue = entry.value(kParamDefaultValueKey).toDouble(0);
        info.units = text(entry, kParamUnitsKey);
        info.colored = text(entry, kParamColoredKey);
        info.separatorOnTop = entry.value(kParamSeparatorOnTopKey).toBool(false);
        info.backgroundImage = backgroundImageUrl(text(entry, kParamBackgroundImageKey));
        info.groupTitle = translated(entry, kParamGroupTitleKey);
        info.leftLabel = translated(entry, kParamLeftLabelKey);
        info.rightLabel = translated(entry, kParamRightLabelKey);
        info.linkedGroup = text(entry, kParamLinkedGroupKey);
        info.decimalFormat = entry.value(kParamDecimalFormatKey).toBool(false);
        // The engine's range must be read first, because the slider's range falls back to it. With
        // only an engine range of -1 to 1, the slider shows -1 to 1 as well. With neither given,
        // both are 0, 0, 0.
        info.engineValueRange = range(entry, kEngineValueRangeKey).value_or(Interval(0, 0, 0));
        info.uiValueRange = range(entry, kUiValueRangeKey).value_or(info.engineValueRange);
        // Without either range the slider's range is set at run time; a range
        // given, or left as the other's copy, must span its neutral point.
        const bool rangeGiven = entry.contains(kUiValueRangeKey) || entry.contains(kEngineValueRangeKey);
        if (rangeGiven && (neutralAtAnEnd(info.engineValueRange) || neutralAtAnEnd(info.uiValueRange))) {
            qWarning().noquote() << "Failed to readout parameter from config value [" + compact(entry) + "] skipping it";
            continue;
        }
        // The key's presence is tested so that a missing location stays an empty optional and
        // differs from a location that was given.
        if (entry.contains(kParamLocationInDicKey))
            info.locationInDic = text(entry, kParamLocationInDicKey);
        // These three stay empty when not given, which differs from 0: VelCorrectionModel skips a
        // parameter without a defaultValueWithLA instead of setting it to 0.
        info.neutralPositionValue = optionalNumber(entry, kParamNeutralPositionValueKey);
        info.neutralLocalAdjDefaultValue = optionalNumber(entry, kParamNeutralLocalAdjDefaultValueKey);
        info.defaultValueWithLA = optionalNumber(entry, kParamDefaultValueWithLAKey);
        info.shortName = translated(entry, kParamShortNameKey);
        info.nameWithPrefix = translated(entry, kParamNameWithPrefixKey);
        info.antennaLabelBackgroundColor = text(entry, kParamAntennaLabelBackgroundColorKey);
        info.antennaLabelTextColor = text(entry, kParamAntennaLabelTextColorKey);
        info.antennaUseDarkHandle = entry.value(kParamAntennaUseDarkHandleKey).toBool(false);
        info.removeByCondition = entry.value(kParamRemoveByConditionKey).toBool(false);
        info.geometries = parseGeometries(text(entry, kParamGeometriesKey));
        infos.push_back(std::move(info));
    }
    return infos;
}

double VelParameterInfo::engineValue(double value) const
{
    // Mapping comes first, because the clamp's limits are in engine units. With an engine range of
    // -1 to 1, a slider value that maps to 1.2 is stored as 1.
    return clampedToEngineRange(uiValueRange.mapTo(engineValueRange, value));
}

// Only converts, without clamping, so a stored number outside the engine's range is not pulled
// back for display.
double VelParameterInfo::uiValue(double value) const
{
    return engineValueRange.mapTo(uiValueRange, value);
}

double VelParameterInfo::clampedToEngineRange(double value) const
{
    // A range may run backwards, for instance from 1 down to -1. std::clamp needs its lower limit
    // first, so the ends are sorted here.
    const double low = std::min(engineValueRange.min, engineValueRange.max);
    const double high = std::max(engineValueRange.min, engineValueRange.max);
    // Equal ends mean that no real range is set, as with the 0, 0, 0 that fromJson falls back to.
    // Clamping to it would turn each value into 0; instead 0.7 comes back as 0.7.
    if (!(low < high))
        return value;
    return std::clamp(value, low, high);
}

// Returns nothing both for a missing key and for a value that is not a number, and the caller then
// keeps what it has. Only the second case is logged, as a dictionary need not hold each parameter.
std::optional<double> VelParameterInfo::storedEngineValue(const Orv::IReadableDictionary& dictionary) const
{
    const Orv::Value value = dictionary.GetValueForKey(name.toStdString());
    if (!value.IsValid())
        return std::nullopt;
    bool number = false;
    // The flag reports whether the value could be read as a number, which the returned double
    // alone does not show.
    const double read = value.AsDouble(&number);
    // NaN passes every clamp.
    if (!number || std::isnan(read)) {
        qWarning().noquote() << "Stored value of" << name << "is not a number; kept";
        return std::nullopt;
    }
    const double clamped = clampedToEngineRange(read);
    // A value within the range comes back from the clamp unchanged, so the exact comparison holds
    // only for values that were moved. With a range of 0 to 1, a stored 1.5 becomes 1 and is
    // logged.
    if (clamped != read)
        qWarning().noquote() << "Stored value" << read << "of" << name << "is outside its range; set to" << clamped;
    return clamped;
}

// The limits must come in ascending order: unlike clampedToEngineRange, this does not sort them,
// and std::clamp is undefined when low is greater than high. Limits of 0 and 10 turn 12 into 10;
// the name is used only for the log.
double storedWithin(double value, double low, double high, const QString& name)
{
    const double kept = std::clamp(value, low, high);
    // Each arg call fills the lowest-numbered place left, so the calls must stay in the order of
    // the text: value, name, low, high, result.
    if (kept != value)
        qWarning().noquote() << QStringLiteral("Stored value %1 of %2 is outside [%3, %4]; set to %5")
                                    .arg(value)
                                    .arg(name)
                                    .arg(low)
                                    .arg(high)
                                    .arg(kept);
    return kept;
}

namespace ui::common {

// Only the first item of the control-points type is read; later ones of that type are ignored.
// Without such an item the result is empty, the same as for an item with no usable parameters.
std::vector<VelParameterInfo> getJsonArray(const QJsonObject& description)
{
    for (const QJsonValue item : description.value(kItemsKey).toArray()) {
        const QJsonObject entry = item.toObject();
        if (entry.value(kUiTypeKey).toString() == kControlPointsUiType)
            return VelParameterInfo::fromJson(entry);
    }
    return {};
}

} // namespace ui::common
