/*
 * Builds the sections of one filter from its JSON scheme and carries values between them and the
 * engine's dictionaries. reset() sets up everything: special behaviors, sections, local adjustment
 * ids, control points and the enabled flag. Later edits come in through setValue() for one item or
 * setEngineValues() for the whole filter, and both let the special behavior act on the sections
 * afterwards. getEngineValues() gathers the current state again.
 */
#include "dynamicFilters/FilterModel.h"

#include "common/ApplicationConfiguration.h"
#include "dynamicFilters/ParametersModel.h"

#include <QDebug>
#include <QJsonArray>
#include <atomic>
#include <cctype>
#include <charconv>

namespace ui::dynamicFilter {

namespace {

// Shared by all instances and atomic, so that no two filters get the same id even when built on
// different threads. It starts at 1, which leaves 0 free for "no filter".
std::atomic<std::uint64_t> nextUniqueId{1};

constexpr const char* kClassicIds = "LocalParametersId";
constexpr const char* kV2Ids = "LocalParametersIdV2";

// The decimal number at the start of the text, with an optional "-".
std::optional<int> leadingInt(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    int number = 0;
    // Parsing stops at the first character that is no digit: "12abc" gives 12. A leading blank or
    // "+" and a number too large for int give no result.
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end == first)
        return std::nullopt;
    return number;
}

// Adds to the set without clearing it. A value that is no array adds nothing, unreadable elements
// are passed over and duplicates collapse.
void readIds(const Orv::Dictionary& values, const char* key, std::set<int>& ids)
{
    const Orv::Value array = values.GetValueForKey(key);
    if (!array.IsTypeEqual(Orv::Value::kValueArray))
        return;
    for (const Orv::Value& element : array.AsValueArray()) {
        bool ok = false;
        const std::string text = element.AsString(&ok);
        if (!ok)
            continue;
        if (const auto number = leadingInt(text))
            ids.insert(*number);
    }
}

// Ids are written as text, the form readIds() takes, and in ascending order, so equal sets give
// equal arrays.
Orv::ValueArray idTexts(const std::set<int>& ids)
{
    Orv::ValueArray array;
    for (const int id : ids)
        array.Append(Orv::Value(std::to_string(id)));
    return array;
}

} // namespace

FilterModel::FilterModel(const ::common::db::filter::BasicInfo& basicInfo,
                         const ParameterInfoDependencies& dependencies, const Orv::Dictionary& values,
                         std::string key)
    : info(basicInfo), deactivatedKey(std::move(key)), id(nextUniqueId.fetch_add(1))
{
    // FilterByVisibleParamsModel reads visibleParams by number as the third role, so this order
    // must stay.
    roles = {
        {"uiType", [](const auto& section) { return QVariant(QString::fromStdString(section->getUiType())); }},
        {"elemsModel", [](const auto& section) { return QVariant::fromValue(section.get()); }},
        {"visibleParams", [](const auto& section) { return QVariant(section->isVisible()); }},
        {"enabledParams", [](const auto& section) { return QVariant(section->isEnabled()); }},
    };
    reset(basicInfo, dependencies, values);
}

FilterModel::~FilterModel() = default;

void FilterModel::reset(const ::common::db::filter::BasicInfo& basicInfo,
                        const ParameterInfoDependencies& dependencies, const Orv::Dictionary& values)
{
    info = basicInfo;
    fillSpecialBehavior(info.scheme);

    const QJsonArray items = info.scheme.value("items").toArray();
    SectionList newSections;
    newSections.reserve(static_cast<std::size_t>(items.size()));
    // Handed to each section's constructor. A section added through it lands before the one under
    // construction, which is pushed only once its constructor has returned.
    const auto prepend = [&newSections](const std::shared_ptr<ParametersModel>& section) {
        newSections.push_back(section);
    };
    for (const QJsonValue& item : items)
        newSections.push_back(std::make_shared<ParametersModel>(item.toObject(), dependencies, values, prepend));

    readLocalAdjustmentIds(values);

    auto parameters = std::make_shared<std::vector<VelParameterInfo>>();
    // Only the first ControlPoints item counts. Without one the list is empty, but the pointer is
    // still set.
    for (const QJsonValue& item : items) {
        if (item.toObject().value("uiType").toString() == QLatin1String("ControlPoints")) {
            *parameters = VelParameterInfo::fromJson(item.toObject());
            break;
        }
    }
    controlPoints = std::move(parameters);

    updateEnabledFromValues(values);
    assign(newSections);
    // Must come after assign(): it reads from elements, which hold the previous sections until
    // then.
    applySpecialBehavior();
}

void FilterModel::fillSpecialBehavior(const QJsonObject& description)
{
    specialBehaviors.clear();
    const QJsonArray items = description.value("items").toArray();
    for (const QJsonValue& declaration : description.value("specialBehaviorItems").toArray()) {
        const QJsonObject object = declaration.toObject();
        const auto section = static_cast<std::int64_t>(object.value("sectionIndex").toInt(0));
        const auto item = static_cast<std::int64_t>(object.value("parameterIndex").toInt(0));
        const QJsonObject behavior =
            section >= 0 && section < items.size()
                ? items.at(static_cast<qsizetype>(section)).toObject().value("specialBehavior").toObject()
                : QJsonObject();
        // One declaration without a description ends the reading; behaviors stored before it stay.
        if (behavior.isEmpty()) {
            qWarning() << "Special behavior declared, but not described.";
            return;
        }
        // Keyed by section and item, as setValue() looks it up. The first declaration of a pair
        // wins over later ones.
        specialBehaviors.try_emplace({static_cast<std::uint64_t>(section), static_cast<std::uint64_t>(item)},
                                     behavior);
    }
}

Orv::Dictionary FilterModel::getEngineValues(bool withClassicIds, bool withV2Ids) const
{
    Orv::Dictionary values;
    for (const auto& section : elements) {
        const Orv::Dictionary sectionValues = section->getEngineValues();
        // When two sections share a key, the later section's value stays.
        for (const std::string& key : sectionValues.GetKeys())
            values.SetValueForKey(key, sectionValues.GetValueForKey(key));
    }
    if (ui::common::ApplicationConfiguration::instance().type() ==
        ui::common::ApplicationConfiguration::ColorLumo) {
        Orv::ValueArray index;
        index.Append(Orv::Value(std::to_string(id)));
        values.SetValueForKey("LAIndex", Orv::Value(index));
    }
    // Once any id exists and either kind is asked for, both keys are written, the kind not asked
    // for as an empty array. With classic id 3 and only withV2Ids set, both arrays are empty.
    if ((withClassicIds || withV2Ids) && (!classicLocalAdjustments.empty() || !v2LocalAdjustments.empty())) {
        values.SetValueForKey(kClassicIds,
                              Orv::Value(withClassicIds ? idTexts(classicLocalAdjustments) : Orv::ValueArray()));
        values.SetValueForKey(kV2Ids, Orv::Value(withV2Ids ? idTexts(v2LocalAdjustments) : Orv::ValueArray()));
    }
    // The engine's flag is the inverse of enabled: an active filter writes false.
    if (!deactivatedKey.empty())
        values.SetValueForKey(deactivatedKey, Orv::Value(!enabled));

    // The values are nested under the engine key, whereas setEngineValues() and reset() expect the
    // inner dictionary.
    Orv::Dictionary result;
    result.SetValueForKey(info.engineKey.toStdString(), Orv::Value(values));
    return result;
}

// Leaves the special behavior out; setEngineValues() adds it. Ids missing from the dictionary are
// cleared, and a missing flag enables the filter.
void FilterModel::resetEngineValues(const Orv::Dictionary& values)
{
    updateAllElems([&values](std::shared_ptr<ParametersModel>& section) {
        section->resetEngineValues(Orv::Dictionary(values));
    });
    readLocalAdjustmentIds(values);
    updateEnabledFromValues(values);
}

void FilterModel::setEngineValues(const Orv::Dictionary& values)
{
    resetEngineValues(values);
    applySpecialBehavior();
}

void FilterModel::resetToDefault(bool keepLocalAdjustments)
{
    updateAllElems([](std::shared_ptr<ParametersModel>& section) { section->resetToDefault(); });
    if (!keepLocalAdjustments) {
        classicLocalAdjustments.clear();
        v2LocalAdjustments.clear();
    }
    // The signal goes out only when the flag really changes.
    if (!enabled) {
        enabled = true;
        Q_EMIT filterEnabledChanged();
    }
}

void FilterModel::setValue(std::uint64_t sectionIndex, std::uint64_t itemIndex, const QVariant& value)
{
    if (sectionIndex >= elements.size()) {
        qWarning().noquote().nospace() << "Failed to update " << info.name
                                       << " filter value: requested section index: " << sectionIndex
                                       << " out of range(count: " << elements.size() << ")";
        return;
    }
    // The new value is stored first, so the behavior looked up below already finds it in the
    // sections.
    updateElem(static_cast<int>(sectionIndex), [itemIndex, &value](std::shared_ptr<ParametersModel>& section) {
        section->setValue(itemIndex, value);
    });
    const auto behavior = specialBehaviors.find({sectionIndex, itemIndex});
    if (behavior != specialBehaviors.end())
        behavior->second.applyBehavior(elements, this, value);
}

void FilterModel::applySpecialBehavior()
{
    if (specialBehaviors.empty())
        return;
    // Only the first entry of the map is applied here; setValue() runs the others when their own
    // item is edited.
    const auto& [key, behavior] = *specialBehaviors.begin();
    // Only entries read from the description reach the map, but a section
    // list can still be shorter when a description lists fewer rows.
    if (key.first >= elements.size())
        return;
    const auto& section = elements[key.first];
    const QVariant value = section->data(section->index(static_cast<int>(key.second), 0), Qt::UserRole + 2);
    behavior.applyBehavior(elements, this, value);
}

void FilterModel::readLocalAdjustmentIds(const Orv::Dictionary& values)
{
    classicLocalAdjustments.clear();
    v2LocalAdjustments.clear();
    readIds(values, kClassicIds, classicLocalAdjustments);
    readIds(values, kV2Ids, v2LocalAdjustments);
}

// Callers get the set itself, so their changes take effect directly and without a signal.
std::set<int>& FilterModel::getLocalAdjustments(bool newGeneration)
{
    return newGeneration ? v2LocalAdjustments : classicLocalAdjustments;
}

const std::set<int>& FilterModel::getLocalAdjustments(bool newGeneration) const
{
    return newGeneration ? v2LocalAdjustments : classicLocalAdjustments;
}

bool FilterModel::setFilterEnabled(bool value)
{
    if (value == enabled)
        return false;
    enabled = value;
    Q_EMIT filterEnabledChanged();
    return true;
}

// Only a boolean true under deactivatedKey disables the filter; a missing flag or one of another
// type means enabled, as does an empty key.
void FilterModel::updateEnabledFromValues(const Orv::Dictionary& values)
{
    bool newEnabled = true;
    if (!deactivatedKey.empty()) {
        const Orv::Value flag = values.GetValueForKey(deactivatedKey);
        newEnabled = !(flag.IsTypeEqual(Orv::Value::kBool) && flag.AsBool());
    }
    setFilterEnabled(newEnabled);
}

} // namespace ui::dynamicFilter
