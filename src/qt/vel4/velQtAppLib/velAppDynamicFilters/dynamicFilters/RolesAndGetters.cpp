/*
 * Defines, for each parameter item type, the ordered list of role names and the getters that turn
 * an item into a QVariant for QML. ParametersModelHolder fetches the list once per section and
 * uses a getter's position as its role number, so inserting or moving an entry renumbers those
 * after it. Drop-down roles are written once and reused by the grain and texture types, so a
 * change there reaches them as well. Types backed by a controller expose raw pointers, and the
 * item keeps the ownership.
 */
#include "dynamicFilters/RolesAndGetters.h"

#include "curve/LACController.h"
#include "curve/LACModel.h"
#include "dynamicFilters/VelDropDownElement.h"
#include "filter/hsl/HSLController.h"
#include "filter/hsl/HSLCorrectionModel.h"
#include "filter/whiteBalance/WhiteBalanceController.h"

#include <QJsonValue>
#include <cmath>

namespace ui::dynamicFilter {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// A whole number of the description, 0 when missing or not whole.
int wholeNumber(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range test comes before the cast, because casting a double that does not fit an int is
    // undefined. So 6500 gives 6500, while 0.5 and 3000000000 both give 0.
    return std::trunc(number) == number && std::abs(number) <= 2147483647.0 ? static_cast<int>(number) : 0;
}

// The textures of the group that the item's value names, or null when no group has that name. The
// pointer leads into the item's own map, so it is good only while that map stays unchanged.
template <typename Info>
const std::vector<TextureEntry>* currentGroup(const Info& info)
{
    const auto found = info.textures.find(info.value);
    return found == info.textures.end() ? nullptr : &found->second;
}

} // namespace

// Values and limits are in UI units; the engine range is not exposed. The neutral position is an
// empty variant when the item has none, which lets the view tell "not set" from a neutral position
// of 0.
template <>
RoleList<VelSliderInfo> RolesAndGetters<VelSliderInfo>::get()
{
    using I = VelSliderInfo;
    return {
        {"name", [](const I& i) { return QVariant(qs(i.name)); }},
        {"currentValue", [](const I& i) { return QVariant(i.value); }},
        {"defaultValue", [](const I& i) { return QVariant(i.defaultValue); }},
        {"UIname", [](const I& i) { return QVariant(qs(i.uiname)); }},
        {"minValue", [](const I& i) { return QVariant(i.uiValueRange.min); }},
        {"maxValue", [](const I& i) { return QVariant(i.uiValueRange.max); }},
        {"units", [](const I& i) { return QVariant(qs(i.units)); }},
        {"separatorOnTop", [](const I& i) { return QVariant(i.separatorOnTop); }},
        {"groupTitle", [](const I& i) { return QVariant(qs(i.groupTitle)); }},
        {"colored", [](const I& i) { return QVariant(qs(i.colored)); }},
        {"leftLabel", [](const I& i) { return QVariant(qs(i.leftLabel)); }},
        {"rightLabel", [](const I& i) { return QVariant(qs(i.rightLabel)); }},
        {"backgroundImage", [](const I& i) { return QVariant(qs(i.backgroundImage)); }},
        {"decimalFormat", [](const I& i) { return QVariant(i.decimalFormat); }},
        {"tooltipPrefix", [](const I& i) { return QVariant(qs(i.tooltipPrefix)); }},
        {"neutralPositionValue",
         [](const I& i) { return i.neutralPositionValue ? QVariant(*i.neutralPositionValue) : QVariant(); }},
    };
}

// The first six slider roles under the same names and numbers, but with the current and default
// values as integers.
template <>
RoleList<VelVaryBorder> RolesAndGetters<VelVaryBorder>::get()
{
    using I = VelVaryBorder;
    return {
        {"name", [](const I& i) { return QVariant(qs(i.name)); }},
        {"currentValue", [](const I& i) { return QVariant(static_cast<int>(i.value)); }},
        {"defaultValue", [](const I& i) { return QVariant(static_cast<int>(i.defaultValue)); }},
        {"UIname", [](const I& i) { return QVariant(qs(i.uiname)); }},
        {"minValue", [](const I& i) { return QVariant(i.uiValueRange.min); }},
        {"maxValue", [](const I& i) { return QVariant(i.uiValueRange.max); }},
    };
}

// Roles of a drop-down and the base for two other types. "modelName" and "dropdownModelName"
// answer with the same text, so a change to one getter has to be made in the other to keep them
// equal.
template <>
RoleList<VelDropDownInfo> RolesAndGetters<VelDropDownInfo>::get()
{
    using I = VelDropDownInfo;
    return {
        {"UIname", [](const I& i) { return QVariant(qs(i.uiname)); }},
        {"value", [](const I& i) { return QVariant(qs(i.value)); }},
        {"selectedIndex", [](const I& i) { return QVariant(static_cast<int>(i.selectedIndex)); }},
        {"iconUrl", [](const I& i) { return QVariant(qs(i.iconUrl)); }},
        {"modelData",
         [](const I& i) {
             // The elements are put into a list of QObject pointers, a type that QML can use
             // directly as a model. Only the pointers are copied, so the elements must live as
             // long as the view uses them.
             QList<QObject*> objects;
             for (VelDropDownElement* element : i.elements)
                 objects.append(element);
             return QVariant::fromValue(objects);
         }},
        {"modelName", [](const I& i) { return QVariant(qs(i.modelName)); }},
        {"isPresetsList", [](const I& i) { return QVariant(i.isPresetsList); }},
        {"dropdownModelName", [](const I& i) { return QVariant(qs(i.modelName)); }},
        {"tooltipText", [](const I& i) { return QVariant(qs(i.tooltipText)); }},
    };
}

// Same names, order and ids as the drop-down, because each getter is wrapped rather than
// rewritten; the grain item is passed to it as a VelDropDownInfo.
template <>
RoleList<VelGrainInfo> RolesAndGetters<VelGrainInfo>::get()
{
    const RoleList<VelDropDownInfo> dropDown = RolesAndGetters<VelDropDownInfo>::get();
    RoleList<VelGrainInfo> roles;
    roles.reserve(dropDown.size());
    // The wrapper keeps its own copy of the getter, since the drop-down list is local and gone
    // after the return.
    for (const auto& [name, getter] : dropDown)
        roles.emplace_back(name, [getter = getter](const VelGrainInfo& i) { return getter(i); });
    return roles;
}

// Four texture roles come first and the drop-down roles follow under a prefix. The first of those,
// "dropDown_UIname", is at position 4 and so has the id Qt::UserRole + 5; another texture role put
// before it would shift all the drop-down ids.
template <>
RoleList<VelTextureSelectorInfo> RolesAndGetters<VelTextureSelectorInfo>::get()
{
    using I = VelTextureSelectorInfo;
    RoleList<I> roles{
        {"texturesUrl",
         [](const I& i) {
             // An unknown or empty group gives an empty list, not an empty variant, so the view
             // always gets the same type.
             std::vector<QUrl> urls;
             if (const auto* group = currentGroup(i))
                 for (const TextureEntry& entry : *group)
                     urls.push_back(entry.thumbnail);
             return QVariant::fromValue(urls);
         }},
        {"selectedTextureUrl",
         [](const I& i) {
             // Searches all groups, not just the current one, so the selected texture keeps its
             // picture while another group is being browsed. The first entry with the name wins;
             // with no match the result is an empty URL.
             for (const auto& [group, entries] : i.textures)
                 for (const TextureEntry& entry : entries)
                     if (entry.name == i.textureValue)
                         return QVariant(entry.thumbnail);
             return QVariant(QUrl());
         }},
        {"texturesValue",
         [](const I& i) {
             // Walks the group in the same order as "texturesUrl", so equal positions in the two
             // lists mean the same texture.
             std::vector<QString> names;
             if (const auto* group = currentGroup(i))
                 for (const TextureEntry& entry : *group)
                     names.push_back(qs(entry.name));
             return QVariant::fromValue(names);
         }},
        {"groupNameValue", [](const I& i) { return QVariant(qs(i.groupName)); }},
    };
    const RoleList<VelDropDownInfo> dropDown = RolesAndGetters<VelDropDownInfo>::get();
    roles.reserve(roles.size() + dropDown.size());
    for (const auto& [name, getter] : dropDown)
        roles.emplace_back("dropDown_" + name, [getter = getter](const I& i) { return getter(i); });
    return roles;
}

// The point travels as one QPointF, although the engine stores its coordinates under two keys.
template <>
RoleList<VelPointSelectorInfo> RolesAndGetters<VelPointSelectorInfo>::get()
{
    using I = VelPointSelectorInfo;
    return {
        {"value", [](const I& i) { return QVariant(i.value); }},
        {"defaultValue", [](const I& i) { return QVariant(i.defaultValue); }},
        {"UIname", [](const I& i) { return QVariant(qs(i.uiname)); }},
        {"tooltipText", [](const I& i) { return QVariant(qs(i.tooltipText)); }},
    };
}

// The color is one QColor here; its three engine entries are put together and split in the value
// operations.
template <>
RoleList<VelColorPickerInfo> RolesAndGetters<VelColorPickerInfo>::get()
{
    using I = VelColorPickerInfo;
    return {
        {"value", [](const I& i) { return QVariant(i.value); }},
        {"UIname", [](const I& i) { return QVariant(qs(i.uiname)); }},
    };
}

template <>
RoleList<VelBoolInfo> RolesAndGetters<VelBoolInfo>::get()
{
    using I = VelBoolInfo;
    return {
        {"name", [](const I& i) { return QVariant(qs(i.name)); }},
        {"value", [](const I& i) { return QVariant(i.value); }},
    };
}

// Without a controller both pointers are null, but they keep their static types inside the
// variant.
template <>
RoleList<VelLACInfo> RolesAndGetters<VelLACInfo>::get()
{
    using I = VelLACInfo;
    return {
        {"lacItemController", [](const I& i) { return QVariant::fromValue(i.controller.get()); }},
        {"lacItemModel",
         [](const I& i) {
             // The cast gives both branches the type LACModel*, so the variant has the same type
             // with and without a controller.
             return QVariant::fromValue(i.controller ? &i.controller->model() : static_cast<ui::curve::LACModel*>(nullptr));
         }},
        {"separatorOnTop", [](const I& i) { return QVariant(i.separatorOnTop); }},
        {"groupTitle", [](const I& i) { return QVariant(qs(i.groupTitle)); }},
    };
}

template <>
RoleList<VelHSLInfo> RolesAndGetters<VelHSLInfo>::get()
{
    using I = VelHSLInfo;
    return {
        {"hslController", [](const I& i) { return QVariant::fromValue(i.controller.get()); }},
        {"hslModel",
         [](const I& i) {
             // The shared pointer ends with this call and the variant carries a raw one, so the
             // model lasts only as long as its other owners hold it.
             const std::shared_ptr<ui::HSLCorrectionModel> model = i.controller ? i.controller->getModel() : nullptr;
             return QVariant::fromValue(model.get());
         }},
    };
}

// The slider limits are read from the description's JSON on each query rather than from fields of
// the item. A limit that is missing or not whole therefore shows as 0, and missing units as an
// empty text.
template <>
RoleList<WhiteBalanceInfo> RolesAndGetters<WhiteBalanceInfo>::get()
{
    using I = WhiteBalanceInfo;
    return {
        {"wbController", [](const I& i) { return QVariant::fromValue(i.controller.get()); }},
        {"tempSliderDefaultValue", [](const I& i) { return QVariant(wholeNumber(i.json, "defaultValue")); }},
        {"tempSliderMinValue", [](const I& i) { return QVariant(wholeNumber(i.json, "minValue")); }},
        {"tempSliderMaxValue", [](const I& i) { return QVariant(wholeNumber(i.json, "maxValue")); }},
        {"tempSliderUnits",
         [](const I& i) { return QVariant(i.json.value(QLatin1String("units")).toString()); }},
    };
}

template <>
RoleList<VelLensLayout> RolesAndGetters<VelLensLayout>::get()
{
    using I = VelLensLayout;
    // The list is handed over as QList<QString>, which fixes the type the variant carries.
    return {
        {"currentValue", [](const I& i) { return QVariant(static_cast<int>(i.value)); }},
        {"defaultValue", [](const I& i) { return QVariant(static_cast<int>(i.defaultValue)); }},
        {"modelName", [](const I& i) { return QVariant(qs(i.modelName)); }},
        {"modelData", [](const I& i) { return QVariant::fromValue(QList<QString>(i.values)); }},
    };
}

// Serves both "BokehSwitcher" and "ApertureType" sections, so a role changed here changes in both.
template <>
RoleList<VelValueListInfo<int>> RolesAndGetters<VelValueListInfo<int>>::get()
{
    using I = VelValueListInfo<int>;
    return {
        {"UIname", [](const I& i) { return QVariant(qs(i.uiname)); }},
        {"value", [](const I& i) { return QVariant(i.value); }},
        {"modelData", [](const I& i) { return QVariant::fromValue(i.values); }},
    };
}

// Unlike the integer list, this one exposes no "modelData": the view gets the chosen text but not
// the choices.
template <>
RoleList<VelValueListInfo<std::string>> RolesAndGetters<VelValueListInfo<std::string>>::get()
{
    using I = VelValueListInfo<std::string>;
    return {
        {"UIname", [](const I& i) { return QVariant(qs(i.uiname)); }},
        {"value", [](const I& i) { return QVariant(qs(i.value)); }},
    };
}

// With no roles, data() answers every query with an empty variant, while rowCount() still counts
// the section's items.
template <>
RoleList<VelControlPointInfo> RolesAndGetters<VelControlPointInfo>::get()
{
    return {};
}

} // namespace ui::dynamicFilter
