/*
 * Turns the "parameters" array of a filter's JSON configuration into parameter descriptions, one
 * for each entry that has a name. Small helpers read the fields and choose what a missing or
 * mistyped value becomes: a null string, zero, an unset optional or a fallback range. The geometry
 * text is parsed into a set of kinds by parseGeometries, which the JSON reader and the long
 * constructor share.
 */
#include "filter/VelParameterInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <utility>

namespace {

using Interval = VelParameterInfo::Interval;
using Geometries = VelParameterInfo::Geometries;

// A missing, non-string or empty value gives a null string and is never looked up. The lookup
// context is fixed, so translations of configuration texts must be filed under
// VelCorrectionController.
QString translated(const QJsonObject& object, const char* key)
{
    const QByteArray source = object.value(QLatin1String(key)).toString().toLocal8Bit();
    return source.isEmpty() ? QString() : QCoreApplication::translate("VelCorrectionController", source.constData());
}

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// [min, max] with its midpoint as neutral; none unless exactly two elements.
std::optional<Interval> range(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray() || value.toArray().size() != 2)
        return std::nullopt;
    const QJsonArray bounds = value.toArray();
    // A bound that is not a number reads as 0; the range is still accepted.
    return Interval(bounds.at(0).toDouble(0), bounds.at(1).toDouble(0));
}

// Present whenever the key is there, a JSON null included.
std::optional<double> optionalNumber(const QJsonObject& object, const char* key)
{
    // Testing for the key keeps "absent" apart from "zero": no key gives nullopt, while null or a
    // text under the key gives 0.
    if (!object.contains(QLatin1String(key)))
        return std::nullopt;
    return object.value(QLatin1String(key)).toDouble(0);
}

// A value with a scheme is kept as it is, and so is an empty one, which would otherwise turn into
// the bare folder. A relative one is placed in the resources: "a.png" becomes
// "qrc:/app/res/images/a.png".
QString backgroundImageUrl(const QString& value)
{
    const QUrl url(value);
    if (url.isEmpty() || !url.isRelative())
        return value;
    return QStringLiteral("qrc:/app/res/images/") + url.toString();
}

// The numbers are positions in the set, not masks: kinds({4, 5}) sets positions 4 and 5. The set
// must be large enough for the highest number in the table below, 10.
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

// Takes the geometries as text and parses them as the JSON reader does, so an empty text here also
// means every kind.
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

// Names are found by case-insensitive substring search, so any separator between them works and
// unknown words are ignored. A leading minus turns the whole list into exclusions, not just its
// first name: "-AnyPoint, AnyLine" removes kinds 1 to 8. A text without a minus that holds no
// known name gives an empty set, whereas a lone "-" gives the full one.
VelParameterInfo::Geometries VelParameterInfo::parseGeometries(const QString& text)
{
    Geometries all;
    all.set();
    if (text.isEmpty())
        return all;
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
    // A missing "parameters" key, or one that is not an array, reads as an empty array and gives
    // an empty result.
    for (const QJsonValue element : object.value(QLatin1String("parameters")).toArray()) {
        const QJsonObject entry = element.toObject();
        VelParameterInfo info;
        info.name = text(entry, "name");
        // A missing or non-string name reads as a null string. Such an entry is logged and
        // dropped, and the rest of the array is still read, so positions in the result can differ
        // from those in the JSON.
        if (info.name.isNull()) {
            qDebug().noquote() << "Failed to readout parameter from config value ["
                                      + QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact))
                                      + "] skipping it";
            continue;
        }
        info.uiName = translated(entry, "uiname");
        info.defaultValue = entry.value(QLatin1String("defaultValue")).toDouble(0);
        info.units = text(entry, "units");
        info.colored = text(entry, "colored");
        info.separatorOnTop = entry.value(QLatin1String("separatorOnTop")).toBool(false);
        info.backgroundImage = backgroundImageUrl(text(entry, "backgroundImage"));
        info.groupTitle = translated(entry, "groupTitle");
        info.leftLabel = translated(entry, "leftLabel");
        info.rightLabel = translated(entry, "rightLabel");
        info.linkedGroup = text(entry, "linkedGroup");
        info.decimalFormat = entry.value(QLatin1String("decimalFormat")).toBool(false);
        info.engineValueRange = range(entry, "engineValueRange").value_or(Interval(0, 0, 0));
        // Must follow the engine range, which stands in when the UI range is missing or malformed.
        // With an engine range of [0, 1] and a UI range of three elements, both become [0, 1];
        // with neither usable, both are zero.
        info.uiValueRange = range(entry, "UIValueRange").value_or(info.engineValueRange);
        // The presence of the key decides, not its value: a JSON null here stores a null string
        // instead of leaving the field untouched.
        if (entry.contains(QLatin1String("locationInDic")))
            info.locationInDic = text(entry, "locationInDic");
        info.neutralPositionValue = optionalNumber(entry, "neutralPositionValue");
        info.neutralLocalAdjDefaultValue = optionalNumber(entry, "neutralLocalAdjDefaultValue");
        info.defaultValueWithLA = optionalNumber(entry, "defaultValueWithLA");
        info.shortName = translated(entry, "shortName");
        info.nameWithPrefix = translated(entry, "nameWithPrefix");
        info.antennaLabelBackgroundColor = text(entry, "antennaLabelBackgroundColor");
        info.antennaLabelTextColor = text(entry, "antennaLabelTextColor");
        info.antennaUseDarkHandle = entry.value(QLatin1String("antennaUseDarkHandle")).toBool(false);
        info.removeByCondition = entry.value(QLatin1String("removeByCondition")).toBool(false);
        // An entry without "geometries" passes a null text, which stands for all kinds.
        info.geometries = parseGeometries(text(entry, "geometries"));
        infos.push_back(std::move(info));
    }
    return infos;
}
