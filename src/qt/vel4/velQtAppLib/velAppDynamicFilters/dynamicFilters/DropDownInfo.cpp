/*
 * Builds the list-like parameters of a filter from its JSON description: plain drop-downs, film
 * grain and texture selectors. Entries come from the description or from the engine, become
 * elements owned by the info, and are then searched for the default value to set the selected
 * index and icon. The elements must therefore be in place before the selection is worked out.
 * Failed engine queries and unknown values are logged and leave a usable, possibly empty, result.
 */
#include "filter/DescriptionJson.h"
#include "dynamicFilters/ParameterInfoUtils.h"
#include "dynamicFilters/VelDropDownElement.h"

#include <QDebug>
#include <QJsonArray>
#include <algorithm>
#include <iterator>

namespace ui::dynamicFilter {

namespace {

using namespace json;

// The model name for which the texture selector takes its entries from the partial presets instead
// of a selection list.
const std::string kFilmTypePresets = "filmTypePresets";

// A failed query is only logged; the caller goes on with whatever the list holds, which may be
// nothing.
std::vector<EngineEntry> selectionList(const QJsonObject& object)
{
    std::vector<EngineEntry> entries;
    if (!Orv::VelGetSelectionListEntries(utf8Text(object, QStringLiteral("correctionNameParams")),
                                         utf8Text(object, QStringLiteral("filterName")),
                                         utf8Text(object, kModelName), entries))
        qCritical() << "Can not get selection list data for filter";
    return entries;
}

// Copies the three texts of each preset in their order, so First, Second and Third mean the same
// positions here as in the engine's entry.
std::vector<EngineEntry> filmTypeList(const std::string& modelName)
{
    std::vector<Orv::VelPartialPresetEntry> presets;
    if (!Orv::VelGetPartialPresetEntries(modelName, presets))
        qCritical() << "Can not get list data for the film type filter";
    std::vector<EngineEntry> entries;
    entries.reserve(presets.size());
    for (const auto& preset : presets)
        entries.push_back({preset.first, preset.second, preset.third});
    return entries;
}

} // namespace

// The list hands out plain pointers while ownedElements keeps the objects alive. As the owner is a
// shared pointer, a copy of the info shares the same elements and its pointers stay valid after
// the first info is gone.
void VelDropDownInfo::appendElement(std::unique_ptr<VelDropDownElement> element)
{
    if (!ownedElements)
        ownedElements = std::make_shared<std::vector<std::unique_ptr<VelDropDownElement>>>();
    // The plain pointer must be taken before the move below empties the unique pointer.
    elements.append(element.get());
    ownedElements->push_back(std::move(element));
}

// Returns the first match, so a duplicate engine value further down is never selected. An unknown
// value gives -1.
int VelDropDownInfo::getModelDataIndex(const std::string& engineValue) const
{
    for (int i = 0; i < elements.size(); ++i) {
        if (elements.at(i)->engineValue().toStdString() == engineValue)
            return i;
    }
    qCritical() << "DropDown list element" << QString::fromStdString(engineValue) << "doesn't exist.";
    return -1;
}

// Accepts the -1 of a failed lookup: it is out of range like any other bad index and gives an
// empty icon.
std::string VelDropDownInfo::getModelDataIcon(int index) const
{
    if (index >= 0 && index < elements.size())
        return elements.at(index)->iconUrl().toStdString();
    qCritical() << "Could not provide iconUrl, index:" << index << " is out of range:" << elements.size()
                << " for current model";
    return {};
}

// An unknown value is still stored; the index then becomes -1 and the icon empty.
void VelDropDownInfo::setCurrentValue(const std::string& engineValue)
{
    value = engineValue;
    selectedIndex = getModelDataIndex(value);
    iconUrl = getModelDataIcon(selectedIndex);
}

template <>
VelDropDownInfo FromJson<VelDropDownInfo>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelDropDownInfo info;
    const QJsonArray values = object.value(QStringLiteral("values")).toArray();
    const QString iconsPath = text(object, QStringLiteral("iconsPath"));
    info.defaultValue = utf8Text(object, kDefaultValue);
    info.value = info.defaultValue;
    info.modelName = utf8Text(object, kModelName);
    info.uiname = utf8Translated(object, kUiName);
    // A missing "values" key and an empty array look the same here, and both fall back to the
    // engine's selection list.
    if (values.isEmpty()) {
        for (const EngineEntry& entry : selectionList(object))
            info.appendElement(createDropDownElement(entry, iconsPath));
    } else {
        for (const QJsonValue value : values)
            info.appendElement(createDropDownElement(value, iconsPath));
    }
    // With engine values a, b, c and the default b the index is 1.
    info.selectedIndex = info.getModelDataIndex(info.defaultValue);
    info.iconUrl = info.getModelDataIcon(info.selectedIndex);
    info.isPresetsList = object.value(QStringLiteral("isPresetsList")).toBool(false);
    info.tooltipText = utf8Translated(object, QStringLiteral("tooltipText"));
    return info;
}

template <>
VelGrainInfo FromJson<VelGrainInfo>::get(const QJsonObject& object, const ParameterInfoDependencies&)
{
    VelGrainInfo info;
    info.defaultValue = utf8Text(object, kDefaultValue);
    info.value = info.defaultValue;
    // The model name comes from the "name" key here, not from the key the other two builders use.
    info.modelName = utf8Text(object, QStringLiteral("name"));
    info.uiname = utf8Translated(object, kUiName);
    const std::set<std::string> all = Orv::GrainCorrection::GetGrainIdentifiers();
    const std::set<std::string> blackAndWhite = Orv::GrainCorrection::GetBlackAndWhiteFilmGrainIdentifiers();
    std::set<std::string> colour;
    // set_difference needs sorted input, which std::set provides. With all = {A, B, C, D}, black
    // and white = {B} and the default C, colour is {A, C, D}, then {A, D} after the erase, and the
    // rows read C, A, D.
    std::set_difference(all.begin(), all.end(), blackAndWhite.begin(), blackAndWhite.end(),
                        std::inserter(colour, colour.end()));
    colour.erase(info.defaultValue);
    // The default leads the list whether or not the engine reports it; it was erased above so that
    // it does not appear twice.
    info.appendElement(createDropDownElement(info.defaultValue));
    for (const std::string& identifier : colour)
        info.appendElement(createDropDownElement(identifier));
    info.setCurrentValue(info.defaultValue);
    return info;
}

template <>
VelTextureSelectorInfo FromJson<VelTextureSelectorInfo>::get(const QJsonObject& object,
                                                              const ParameterInfoDependencies&)
{
    VelTextureSelectorInfo info;
    info.textureDefaultValue = utf8Text(object, kDefaultValue);
    info.textureValue = info.textureDefaultValue;
    info.groupName = utf8Text(object, QStringLiteral("groupName"));
    info.modelName = utf8Text(object, kModelName);
    info.uiname = utf8Translated(object, kUiName);
    if (info.modelName == kFilmTypePresets) {
        std::vector<EngineEntry> entries = filmTypeList(info.modelName);
        // The sort is stable, so entries that compare equal keep the engine's order.
        std::stable_sort(entries.begin(), entries.end(), compareByTextureOrder);
        fillTextureSelector(entries, EntryText::Third, EntryText::First, EntryText::Second, info);
    } else {
        // The second and third texts swap their roles compared with the film types above, so the
        // two calls are not interchangeable.
        fillTextureSelector(selectionList(object), EntryText::Second, EntryText::First, EntryText::Third, info);
    }
    return info;
}

} // namespace ui::dynamicFilter
