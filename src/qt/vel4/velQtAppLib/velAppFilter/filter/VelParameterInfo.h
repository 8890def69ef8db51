#pragma once

#include "common/ImageChecks.h"

#include <orv/Value.h>

#include <QJsonObject>
#include <QString>
#include <bitset>
#include <optional>
#include <vector>

// A stored number (from a file, a preset, the host) kept within [low, high],
// as the editors keep the values they make; a value outside is logged with
// what it became.
double storedWithin(double value, double low, double high, const QString& name);

// The description of one numeric correction parameter as a correction model
// or filter description declares it: its engine key, labels, default, the
// range the user interface shows and the one the engine takes, where its
// value is kept, and the kinds of local adjustment it applies to.
struct VelParameterInfo {
    using Interval = vel::plugin::common::Interval;
    // Bit n: the local-adjustment kind n (1 positive point ... 10 luminosity
    // mask); bit 0 only in the all-kinds value.
    using Geometries = std::bitset<11>;

    VelParameterInfo() = default;
    VelParameterInfo(QString name, QString uiName, Interval uiValueRange, double defaultValue, QString units,
                     Interval engineValueRange, std::optional<QString> locationInDic, QString shortName,
                     QString nameWithPrefix, QString antennaLabelBackgroundColor, QString antennaLabelTextColor,
                     bool antennaUseDarkHandle, bool removeByCondition, const QString& geometries);

    // One description per element of the object's "parameters" array that
    // has a "name", in array order.
    static std::vector<VelParameterInfo> fromJson(const QJsonObject& object);
    // The kinds a "geometries" text names: empty for all, a leading "-" for
    // all but those named.
    static Geometries parseGeometries(const QString& text);

    // A value of the slider's range in the engine's range, clamped to it.
    double engineValue(double uiValue) const;
    // An engine value in the slider's range.
    double uiValue(double engineValue) const;
    // A stored engine value brought into the engine's range; unchanged while
    // the range is not set (empty).
    double clampedToEngineRange(double engineValue) const;
    double engineDefaultValue() const { return uiValueRange.mapTo(engineValueRange, defaultValue); }
    // A stored engine value as the models keep it: the value under the
    // parameter's name, clamped to the engine's range; none when absent or
    // not a number. Stored values come from files, presets and the host, so
    // each correction is logged.
    std::optional<double> storedEngineValue(const Orv::IReadableDictionary& dictionary) const;

    void setDefaultValue(float value) { defaultValue = value; }
    void setUIValueRange(const Interval& range) { uiValueRange = range; }
    void setEngineValueRange(const Interval& range) { engineValueRange = range; }

    QString name;
    QString uiName;
    double defaultValue = 0;
    QString units;
    QString colored;
    bool separatorOnTop = false;
    QString backgroundImage;
    QString groupTitle;
    QString leftLabel;
    QString rightLabel;
    QString linkedGroup;
    bool decimalFormat = false;
    Interval uiValueRange{0, 0};
    Interval engineValueRange{0, 0};
    std::optional<QString> locationInDic;
    std::optional<double> neutralPositionValue;
    std::optional<double> neutralLocalAdjDefaultValue;
    std::optional<double> defaultValueWithLA;
    QString shortName;
    QString nameWithPrefix;
    QString antennaLabelBackgroundColor;
    QString antennaLabelTextColor;
    bool antennaUseDarkHandle = false;
    bool removeByCondition = false;
    Geometries geometries;
};

namespace ui::common {

// The parameter descriptions of the first of the description's "items" whose
// "uiType" is "ControlPoints"; none when no item is.
std::vector<VelParameterInfo> getJsonArray(const QJsonObject& description);

} // namespace ui::common
