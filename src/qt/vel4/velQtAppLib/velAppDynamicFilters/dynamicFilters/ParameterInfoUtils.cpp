/*
 * Turns engine entries and JSON values into drop-down elements and groups textures for the texture
 * selector. A selector is filled in one pass that collects textures by group and finds the
 * default's group, followed by one element per group and the selection. Film-type entries can be
 * ordered beforehand with the comparison function, as groups appear in the order in which their
 * entries arrive.
 */
#include "dynamicFilters/ParameterInfoUtils.h"

#include "dynamicFilters/VelDropDownElement.h"

#include <algorithm>
#include <climits>

namespace ui::dynamicFilter {

namespace {

const std::string& textOf(const EngineEntry& entry, EntryText which)
{
    switch (which) {
    case EntryText::First:
        return entry.first;
    case EntryText::Second:
        return entry.second;
    case EntryText::Third:
        break;
    }
    // Returns a reference into the entry, which must outlive its use. Standing after the switch,
    // this line covers values outside the enum too.
    return entry.third;
}

int rankOf(const std::unordered_map<std::string, int>& order, const std::string& text)
{
    // Without a space find returns npos and substr takes the whole text, so "Oze 3" and "Oze" both
    // rank 26.
    const auto found = order.find(text.substr(0, text.find(' ')));
    return found == order.end() ? INT_MAX : found->second;
}

} // namespace

std::unordered_map<std::string, int> textureOrder()
{
    // The ranks matter by their order alone; the gaps between them do not affect sorting.
    return {{"Akan", 0},       {"Bolton", 1},         {"Nikko", 2},      {"Glacier", 13},   {"Saikai", 14},
            {"Bennett", 15},   {"Oze", 26},           {"Sable", 27},     {"Fundy", 28},     {"Asai", 29},
            {"Snowdonia", 40}, {"Dartmoor", 41},      {"Exmoor", 42},    {"Pembrokeshire", 43},
            {"Northumberland", 44}, {"Paklenica", 55}, {"Risnjak", 56},  {"Mljet", 57},     {"Kornati", 58}};
}

bool compareByTextureOrder(const EngineEntry& a, const EngineEntry& b)
{
    // The table is built anew for each comparison. Two unlisted words tie, so a stable sort leaves
    // them in their given order.
    const auto order = textureOrder();
    return rankOf(order, a.first) < rankOf(order, b.first);
}

void fillTextureSelector(const std::vector<EngineEntry>& entries, EntryText group, EntryText name,
                         EntryText thumbnail, VelTextureSelectorInfo& info)
{
    // Records first appearance, which the sorted map loses: entries of groups B, A, B give the
    // elements B, A, while the map runs A, B.
    std::vector<std::string> groupsSeen;
    for (const EngineEntry& entry : entries) {
        const std::string& groupText = textOf(entry, group);
        const std::string& nameText = textOf(entry, name);
        // textureDefaultValue has to be set before the call. If several groups hold that name the
        // last one wins; without a match defaultValue stays as the caller left it.
        if (nameText == info.textureDefaultValue)
            info.defaultValue = groupText;
        info.textures[groupText].push_back(
            {nameText, QUrl(QString::fromStdString(textOf(entry, thumbnail) + ".jpg"))});
        if (std::find(groupsSeen.begin(), groupsSeen.end(), groupText) == groupsSeen.end())
            groupsSeen.push_back(groupText);
    }
    for (const std::string& groupText : groupsSeen)
        info.appendElement(createDropDownElement(groupText));
    // Comes after the elements are appended, so that the default group is there to be selected.
    // textureValue is left to the caller.
    info.setCurrentValue(info.defaultValue);
}

std::unique_ptr<VelDropDownElement> createDropDownElement(const EngineEntry& entry, const QString& iconsPath)
{
    return std::make_unique<VelDropDownElement>(entry, iconsPath);
}

std::unique_ptr<VelDropDownElement> createDropDownElement(const QJsonValue& value, const QString& iconsPath)
{
    // toObject gives an empty object when the value is of another type, so an element is still
    // made.
    return std::make_unique<VelDropDownElement>(value.toObject(), iconsPath);
}

std::unique_ptr<VelDropDownElement> createDropDownElement(const std::string& text)
{
    return std::make_unique<VelDropDownElement>(EngineEntry{text, {}, {}}, QString());
}

} // namespace ui::dynamicFilter
