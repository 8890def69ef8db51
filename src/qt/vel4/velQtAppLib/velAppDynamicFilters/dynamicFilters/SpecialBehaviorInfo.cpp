/*
 * Carries out the rules by which one item's value switches other sections of a filter on or off.
 * The constructor reads the affected sections, a table from trigger value to listed sections, and
 * the kind of effect, which it stores as a function. applyBehavior() then looks the value up as
 * text, runs that function on each affected section and announces its row on the filter model.
 */
#include "dynamicFilters/SpecialBehaviorInfo.h"

#include "dynamicFilters/FilterModel.h"
#include "dynamicFilters/ParametersModel.h"

#include <QJsonArray>
#include <cmath>
#include <limits>

namespace ui::dynamicFilter {

namespace {

// A whole number in the 32-bit range reads as itself, anything else as 0.
std::int64_t sectionIndexOf(const QJsonValue& value)
{
    // So 2 reads as 2, while 2.5, a text "2" and a missing value read as 0, which is itself the
    // index of the first section.
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int64_t>(number);
}

} // namespace

SpecialBehaviorInfo::SpecialBehaviorInfo(const QJsonObject& description)
{
    const QJsonArray affected = description.value("affectedSectionIndexes").toArray();
    affectedSectionIndexes.reserve(static_cast<std::size_t>(affected.size()));
    for (const QJsonValue& value : affected)
        affectedSectionIndexes.push_back(static_cast<std::uint64_t>(sectionIndexOf(value)));

    const QJsonObject setup = description.value("specialSetup").toObject();
    for (auto it = setup.begin(); it != setup.end(); ++it) {
        std::set<std::uint64_t> listed;
        for (const QJsonValue& value : it.value().toArray())
            listed.insert(static_cast<std::uint64_t>(sectionIndexOf(value)));
        specialSetup[it.key().toStdString()] = std::move(listed);
    }

    const QString type = description.value("behaviorType").toString();
    // The flag is false for a listed section. "disableSections" thus disables the listed ones,
    // "showSections" shows only them, and any other type, a missing one included, hides them.
    if (type == QLatin1String("disableSections"))
        behavior = [](const std::shared_ptr<ParametersModel>& section, bool flag) { section->setEnabled(flag); };
    else if (type == QLatin1String("showSections"))
        behavior = [](const std::shared_ptr<ParametersModel>& section, bool flag) { section->setVisible(!flag); };
    else
        behavior = [](const std::shared_ptr<ParametersModel>& section, bool flag) { section->setVisible(flag); };
}

void SpecialBehaviorInfo::applyBehavior(const SectionList& sections, FilterModel* model, const QVariant& value) const
{
    const std::string text = value.toString().toStdString();
    // With affected sections 2 and 3 and a table entry "1" holding 3, the integer 1 becomes the
    // text "1": section 2 gets true and section 3 false. A value without an entry gives true to
    // both. Sections that are listed but not affected are left alone.
    const auto listedSections = specialSetup.find(text);
    for (const std::uint64_t index : affectedSectionIndexes) {
        // Negative indexes wrapped to huge ones, and rows past the list, name no section.
        if (index >= sections.size())
            continue;
        const bool listed = listedSections != specialSetup.end() && listedSections->second.count(index) != 0;
        const std::shared_ptr<ParametersModel> section = sections[index];
        behavior(section, !listed);
        if (model) {
            const QModelIndex row = model->index(static_cast<int>(index), 0);
            Q_EMIT model->dataChanged(row, row, {});
        }
    }
}

} // namespace ui::dynamicFilter
