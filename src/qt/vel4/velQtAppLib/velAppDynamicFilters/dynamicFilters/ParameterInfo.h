/*
 * Defines the records for a filter's parameter items and the template that reads them from JSON.
 * Simple records hold their values directly; the HSL, LAC and white-balance ones hold a shared
 * controller, so their copies share one state. Each parameter record offers resetToDefault, but
 * without a common base or a virtual call, so generic code has to pick it by type at compile time.
 * The engine and the controllers are forward declared, which is enough for the pointers kept here.
 */
#pragma once

#include "dynamicFilters/Random.h"

#include "common/ImageChecks.h"

#include <orv/Value.h>

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class IVelCorrectionController;

namespace ui {
class HSLController;
namespace curve {
class LACController;
}
namespace filter {
class WhiteBalanceController;
}
namespace history {
class HistoryCommandController;
}
namespace image {
class NavigatorUIController;
class ZoomUIController;
} // namespace image
} // namespace ui

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
}

// The parameter items of a dynamic filter's description: one plain record
// per parameter, read from its JSON object by FromJson<T>::get, with its
// current value and the engine keys it is written under.
namespace ui::dynamicFilter {

using Interval = vel::plugin::common::Interval;

class VelDropDownElement;

// The services the controller-backed items are built with.
struct ParameterInfoDependencies {
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    // Empty until the owner of the filter list assigns it.
    std::weak_ptr<IVelCorrectionController> correctionController;
    std::shared_ptr<ui::history::HistoryCommandController> historyController;
    // A QPointer turns null when its object is destroyed, so test these two before each use.
    QPointer<ui::image::ZoomUIController> zoomController;
    QPointer<ui::image::NavigatorUIController> navigatorController;
};

// get has no general definition in this header: a type is supported through its specialization
// declared further down.
template <typename T>
struct FromJson {
    static T get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
};

struct VelSliderInfo {
    // Empty in a record whose description was rejected by get.
    std::string name;
    std::string uiname;
    // Three zeros also mean that no range was given, so code that scales between the two ranges
    // has to expect zero width.
    Interval uiValueRange{0, 0, 0};
    Interval engineValueRange{0, 0, 0};
    double defaultValue = 0;
    double value = 0;
    std::string units;
    std::string colored;
    bool separatorOnTop = false;
    std::string backgroundImage;
    std::string groupTitle;
    std::string leftLabel;
    std::string rightLabel;
    std::string linkedGroup;
    bool decimalFormat = false;
    // Without a value when the description lacks the key, as opposed to a text that is present but
    // empty.
    std::optional<std::string> locationInDic;
    std::string tooltipPrefix;
    std::optional<double> neutralPositionValue;

    void resetToDefault() { value = defaultValue; }
};

// Whole-number counterpart of the slider, read under the same checks of keys and ranges.
struct VelVaryBorder {
    std::string name;
    std::string uiname;
    Interval uiValueRange{0, 0, 0};
    Interval engineValueRange{0, 0, 0};
    std::int32_t defaultValue = 0;
    std::int32_t value = 0;

    void resetToDefault() { value = defaultValue; }
};

struct VelBoolInfo {
    std::string name;
    bool value = false;
    bool defaultValue = false;

    void resetToDefault() { value = defaultValue; }
};

// One colour spread over three engine keys, one per channel.
struct VelColorPickerInfo {
    std::string nameRed;
    std::string nameGreen;
    std::string nameBlue;
    std::string uiname;
    // A QColor built without arguments is invalid; both colours become valid when get fills them.
    QColor value;
    QColor defaultValue;

    void resetToDefault() { value = defaultValue; }
};

// One point spread over two engine keys, one per coordinate.
struct VelPointSelectorInfo {
    std::string nameX;
    std::string nameY;
    std::string uiname;
    std::string tooltipText;
    QPointF value;
    QPointF defaultValue;

    void resetToDefault() { value = defaultValue; }
};

// The current value need not be among values: neither reader compares the default with the list.
template <typename T>
struct VelValueListInfo {
    T value{};
    T defaultValue{};
    std::string modelName;
    std::string uiname;
    QList<T> values;

    void resetToDefault() { value = defaultValue; }
};

// The choices are numbers written as text, while value stays an integer, so comparing the two
// needs a conversion.
struct VelLensLayout {
    std::int32_t value = 0;
    std::int32_t defaultValue = 0;
    std::string modelName;
    QStringList values;

    void resetToDefault() { value = defaultValue; }
};

// The filter model reads a control-points section's parameters itself.
struct VelControlPointInfo {
    void resetToDefault() {}
};

struct VelDropDownInfo {
    std::string value;
    std::string defaultValue;
    std::string modelName;
    // -1 is the same number getModelDataIndex returns when it finds no element.
    std::int32_t selectedIndex = -1;
    std::string iconUrl;
    std::string uiname;
    // Made without a parent and shared by every copy of the record: the last
    // copy deletes them.
    QList<VelDropDownElement*> elements;
    bool isPresetsList = false;
    std::string tooltipText;

    // The first element with that engine value, or -1 (logged).
    int getModelDataIndex(const std::string& engineValue) const;
    // The icon of the element at index, or the empty text (logged).
    std::string getModelDataIcon(int index) const;
    void setCurrentValue(const std::string& engineValue);
    void resetToDefault() { value = defaultValue; }
    // Takes ownership. The caller needs the complete VelDropDownElement type, because destroying
    // the argument requires its destructor.
    void appendElement(std::unique_ptr<VelDropDownElement> element);

private:
    // Keeps the objects behind elements alive. The shared_ptr lets the record be copied, which a
    // plain vector of unique_ptr would prevent. It also takes its deleter where it is created, so
    // the element type can stay incomplete in this header.
    std::shared_ptr<std::vector<std::unique_ptr<VelDropDownElement>>> ownedElements;
};

// Adds no data to a drop-down; the separate type gives it its own FromJson reader and lets
// overloads tell the two apart.
struct VelGrainInfo : VelDropDownInfo {
};

struct TextureEntry {
    std::string name;
    QUrl thumbnail;
};

// A drop-down of texture groups; each group has its textures with pictures.
struct VelTextureSelectorInfo : VelDropDownInfo {
    // Name of the chosen texture. The inherited value names the group it belongs to, so the two
    // have to change together.
    std::string textureValue;
    std::string textureDefaultValue;
    std::string groupName;
    // Keyed by the group's text. The map sorts its keys, so the display order of groups comes from
    // elements; within a group the vector keeps the order in which textures were added.
    std::map<std::string, std::vector<TextureEntry>> textures;

    // Hides the base version, which is not virtual: called through a VelDropDownInfo reference,
    // resetToDefault would reset the group and leave the texture.
    void resetToDefault()
    {
        textureValue = textureDefaultValue;
        value = defaultValue;
    }
};

struct VelHSLInfo {
    std::shared_ptr<ui::HSLController> controller;

    // Not inline, because HSLController is incomplete here and its members cannot be called. A
    // reset reaches every copy of the record that holds the same controller.
    void resetToDefault();
};

struct VelLACInfo {
    std::shared_ptr<ui::curve::LACController> controller;
    bool separatorOnTop = false;
    std::string groupTitle;

    void resetToDefault();
};

struct WhiteBalanceInfo {
    std::shared_ptr<ui::filter::WhiteBalanceController> controller;
    // A copy of description data kept in the record, unlike the controller, which copies share.
    QJsonObject json;

    void resetToDefault();
};

// Each specialization has to be declared before code uses get for its type; otherwise the program
// is ill-formed and the compiler need not report it. A new record type needs its line here.
template <>
VelSliderInfo FromJson<VelSliderInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelVaryBorder FromJson<VelVaryBorder>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelBoolInfo FromJson<VelBoolInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelColorPickerInfo FromJson<VelColorPickerInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelPointSelectorInfo FromJson<VelPointSelectorInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelValueListInfo<int> FromJson<VelValueListInfo<int>>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelValueListInfo<std::string> FromJson<VelValueListInfo<std::string>>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelLensLayout FromJson<VelLensLayout>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelControlPointInfo FromJson<VelControlPointInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelDropDownInfo FromJson<VelDropDownInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelGrainInfo FromJson<VelGrainInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelTextureSelectorInfo FromJson<VelTextureSelectorInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelHSLInfo FromJson<VelHSLInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
VelLACInfo FromJson<VelLACInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);
template <>
WhiteBalanceInfo FromJson<WhiteBalanceInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies);

// The display order of the film-type textures by the first word of their names.
std::unordered_map<std::string, int> textureOrder();

} // namespace ui::dynamicFilter
