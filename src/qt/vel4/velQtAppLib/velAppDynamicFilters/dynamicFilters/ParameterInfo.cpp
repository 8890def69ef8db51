/*
 * Turns the JSON objects of a filter description into parameter records, with one specialization
 * per record type. Sliders and borders pass a shared check of keys and ranges and come back empty
 * when it fails; the other readers reject nothing and use 0 or false for missing numbers and
 * flags. Where a record has a default, its current value starts from it, so a freshly read record
 * equals a reset one.
 */
#include "dynamicFilters/ParameterInfo.h"

#include "filter/DescriptionJson.h"

#include <QDebug>
#include <QJsonArray>
#include <algorithm>

namespace ui::dynamicFilter {

namespace {

using namespace json;

// A parameter without engine key or display name, or with a range whose
// neutral point is one of its ends, cannot be shown or mapped: it is logged
// and kept as an empty record.
bool readable(const QJsonObject& object, const std::string& name, const std::string& uiname)
{
    bool usable = !name.empty() && !uiname.empty();
    for (const QString& key : {kUiValueRange, kEngineValueRange}) {
        // An absent range passes; the check concerns a range that is given. Once usable is false,
        // the second key cannot make it true again.
        const std::optional<Interval> given = range(object, key);
        if (usable && given && neutralAtAnEnd(*given))
            usable = false;
    }
    if (!usable)
        qWarning().noquote() << "Failed to readout parameter from config value [" + compact(object) + "] skipping it";
    return usable;
}

Interval rangeOrEmpty(const QJsonObject& object, const QString& key)
{
    // Zeros stand for a range the object does not give.
    return range(object, key).value_or(Interval(0, 0, 0));
}

// The engine key, display name and both ranges of a slider or border; false
// (the record left empty) when they cannot be used.
template <typename Info>
bool readKeysAndRanges(const QJsonObject& object, Info& info)
{
    const std::string name = utf8Text(object, kName);
    const std::string uiname = utf8Translated(object, kUiName);
    if (!readable(object, name, uiname))
        return false;
    // Written after the check, so a rejected object leaves info as it was.
    info.name = name;
    info.uiname = uiname;
    info.uiValueRange = rangeOrEmpty(object, kUiValueRange);
    info.engineValueRange = rangeOrEmpty(object, kEngineValueRange);
    return true;
}

} // namespace

template <>
VelSliderInfo FromJson<VelSliderInfo>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelSliderInfo info;
    // A rejected slider returns before its optional texts are read. Its empty name tells it from a
    // usable one, whose name is never empty.
    if (!readKeysAndRanges(object, info))
        return {};
    info.defaultValue = object.value(kDefaultValue).toDouble(0);
    info.value = info.defaultValue;
    info.units = utf8Text(object, QStringLiteral("units"));
    info.separatorOnTop = object.value(QStringLiteral("separatorOnTop")).toBool(false);
    info.groupTitle = utf8Translated(object, QStringLiteral("groupTitle"));
    info.colored = utf8Text(object, QStringLiteral("colored"));
    info.leftLabel = utf8Translated(object, QStringLiteral("leftLabel"));
    info.rightLabel = utf8Translated(object, QStringLiteral("rightLabel"));
    info.backgroundImage = backgroundImageUrl(text(object, QStringLiteral("backgroundImage"))).toStdString();
    info.linkedGroup = utf8Text(object, QStringLiteral("linkedGroup"));
    info.decimalFormat = object.value(QStringLiteral("decimalFormat")).toBool(false);
    // Stays without a value when the key is absent, which keeps that case apart from an empty
    // text.
    if (object.contains(QStringLiteral("locationInDic")))
        info.locationInDic = utf8Text(object, QStringLiteral("locationInDic"));
    info.tooltipPrefix = utf8Translated(object, QStringLiteral("tooltipPrefix"));
    info.neutralPositionValue = optionalNumber(object, QStringLiteral("neutralPositionValue"));
    return info;
}

template <>
VelVaryBorder FromJson<VelVaryBorder>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelVaryBorder info;
    if (!readKeysAndRanges(object, info))
        return {};
    // toInt accepts whole numbers: a default of 2.5 becomes 0 here, where a slider would keep 2.5.
    info.defaultValue = object.value(kDefaultValue).toInt(0);
    info.value = info.defaultValue;
    return info;
}

template <>
VelBoolInfo FromJson<VelBoolInfo>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelBoolInfo info;
    // An empty name is not rejected here, unlike that of a slider or border.
    info.name = utf8Text(object, kName);
    info.defaultValue = object.value(kDefaultValue).toBool(false);
    info.value = info.defaultValue;
    return info;
}

template <>
VelColorPickerInfo FromJson<VelColorPickerInfo>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelColorPickerInfo info;
    info.nameRed = utf8Text(object, QStringLiteral("nameRed"));
    info.nameGreen = utf8Text(object, QStringLiteral("nameGreen"));
    info.nameBlue = utf8Text(object, QStringLiteral("nameBlue"));
    info.uiname = utf8Translated(object, kUiName);
    const QJsonArray color = object.value(kDefaultValue).toArray();
    // QColor takes only 0..255; a component outside would make it invalid.
    auto component = [&color](int i) { return std::clamp(color.at(i).toInt(0), 0, 255); };
    // A missing component counts as 0 and alpha is fixed at 255: [300, 20] gives (255, 20, 0), and
    // no default at all gives opaque black.
    info.defaultValue = QColor(component(0), component(1), component(2), 255);
    info.value = info.defaultValue;
    return info;
}

template <>
VelPointSelectorInfo FromJson<VelPointSelectorInfo>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelPointSelectorInfo info;
    info.nameX = utf8Text(object, QStringLiteral("nameX"));
    info.nameY = utf8Text(object, QStringLiteral("nameY"));
    info.uiname = utf8Translated(object, kUiName);
    info.tooltipText = utf8Translated(object, QStringLiteral("tooltipText"));
    const QJsonArray point = object.value(kDefaultValue).toArray();
    info.defaultValue = QPointF(point.at(0).toDouble(0), point.at(1).toDouble(0));
    info.value = info.defaultValue;
    return info;
}

template <>
VelValueListInfo<int> FromJson<VelValueListInfo<int>>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelValueListInfo<int> info;
    const QJsonValue bounds = object.value(kEngineValueRange);
    if (bounds.isArray() && bounds.toArray().size() == 2) {
        const int first = bounds.toArray().at(0).toInt(0);
        // A reversed range shrinks to its first number, so the list is never empty: [3, 1] gives 3
        // alone, [1, 4] gives 1 to 4.
        const int last = std::max(first, bounds.toArray().at(1).toInt(0));
        // Counted in 64 bits: with last at INT_MAX an int counter would overflow before the loop
        // could end.
        for (qint64 v = first; v <= last; ++v)
            info.values.append(static_cast<int>(v));
    } else {
        // Without exactly two bounds the list still gets one choice, 0.
        info.values.append(0);
    }
    info.defaultValue = object.value(kDefaultValue).toInt(0);
    info.value = info.defaultValue;
    info.modelName = utf8Text(object, kModelName);
    info.uiname = utf8Translated(object, kUiName);
    return info;
}

template <>
VelValueListInfo<std::string> FromJson<VelValueListInfo<std::string>>::get(const QJsonObject& object,
                                                                            const ParameterInfoDependencies&)
{
    // No choices are read for the text variant: values and uiname stay empty.
    VelValueListInfo<std::string> info;
    info.defaultValue = utf8Text(object, kDefaultValue);
    info.value = info.defaultValue;
    info.modelName = utf8Text(object, kModelName);
    return info;
}

template <>
VelLensLayout FromJson<VelLensLayout>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelLensLayout info;
    info.modelName = utf8Text(object, kModelName);
    info.defaultValue = object.value(kDefaultValue).toInt(0);
    info.value = info.defaultValue;
    const QJsonArray bounds = object.value(kEngineValueRange).toArray();
    // Takes the two ends of an array of whatever length: [4] gives "4" and a missing array "0". A
    // reversed pair gives an empty list, unlike the int list, which keeps its first number.
    const int first = bounds.isEmpty() ? 0 : bounds.first().toInt(0);
    const int last = bounds.isEmpty() ? 0 : bounds.last().toInt(0);
    for (qint64 v = first; v <= last; ++v)
        info.values.append(QString::number(v));
    return info;
}

template <>
VelControlPointInfo FromJson<VelControlPointInfo>::get(const QJsonObject&, const ParameterInfoDependencies&)
{
    // The record has no fields, so there is nothing to read.
    return {};
}

} // namespace ui::dynamicFilter
