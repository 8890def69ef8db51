/*
 * Holds one group's slider values and on/off switch and serves them to views as a flat list. Each
 * row maps to a parameter description, and the value sits in a dictionary under that parameter's
 * name, in engine units. Slider input enters through setFloatData, which converts it, stores it
 * and lets a linked-group handler adjust related rows; engine dictionaries enter through
 * setParameters and leave through getParameters. data converts stored numbers back to the slider's
 * range on each read. Descriptions and values are filled together at construction, and later calls
 * change their contents but add no rows.
 */
#include "filter/VelCorrectionModel.h"

#include "common/FiniteValue.h"

#include <QDebug>
#include <cmath>
#include <stdexcept>

namespace {

// Two values closer than this count as equal, because range conversions can leave rounding errors.
// A difference of 0.0000005 is still the default, while one of 0.00001 is a change.
constexpr double kDefaultTolerance = 1e-6;

} // namespace

// The handlers are kept as a plain pointer and not owned, so they must outlive the model. Null is
// accepted and matters only once a parameter with a linked group changes.
VelCorrectionModel::VelCorrectionModel(const std::vector<VelParameterInfo>& parameters_, const QString& enableKey_,
                                       const QString& name_, bool defaultEnabled_, bool invertEnableKey_,
                                       const SpecialParameterHandlers* specialParameterHandlers_,
                                       const QString& groupKey_, const QString& enableGroupTitle_)
    : name(name_), groupKey(groupKey_.toStdString()), enableKey(enableKey_.toStdString()),
      groupTitle(enableGroupTitle_), defaultEnabled(defaultEnabled_), invertEnableKey(invertEnableKey_),
      enabled(defaultEnabled_), specialParameterHandlers(specialParameterHandlers_)
{
    // Row numbers are the positions in the given vector, from 0 without gaps, and serve as map
    // keys. Code that walks the map therefore visits rows in ascending order.
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        parameters.try_emplace(static_cast<int>(i), parameters_[i]);
    // This has to follow the loop, since it walks the parameters to create one entry in values for
    // each name.
    setDefaults();
}

void VelCorrectionModel::setDefaults()
{
    for (const auto& [row, parameter] : parameters)
        values.SetValueForKey(parameter.name.toStdString(), Orv::Value(parameter.engineDefaultValue()));
}

int VelCorrectionModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children. The count comes from values, which
    // matches the number of parameters only while their names are distinct: two with one name
    // would share an entry.
    return parent.isValid() ? 0 : static_cast<int>(values.Count());
}

// The pointer refers into the map and stays valid when other members change, as no method erases
// or replaces entries. Null means that the row is unknown.
const VelParameterInfo* VelCorrectionModel::parameterAt(int row) const
{
    const auto found = parameters.find(row);
    return found == parameters.end() ? nullptr : &found->second;
}

double VelCorrectionModel::storedValue(const VelParameterInfo& parameter) const
{
    const Orv::Value value = values.GetValueForKey(parameter.name.toStdString());
    // Slider input is stored as a double, but a linked-group handler's values are stored as they
    // come, so the type decides how the number is read.
    return value.GetType() == Orv::Value::kInt ? value.AsInt() : value.AsDouble();
}

QVariant VelCorrectionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const VelParameterInfo* parameter = parameterAt(index.row());
    if (!parameter)
        return {};
    switch (role) {
    case CurrentValue:
        // The stored number is in engine units, and this is where it becomes a slider position.
        return parameter->uiValue(storedValue(*parameter));
    case Name:
        return parameter->name;
    case UIName:
    case HistoryName:
        return parameter->uiName;
    case MinValue:
        return parameter->uiValueRange.min;
    case MaxValue:
        return parameter->uiValueRange.max;
    case DefaultValue:
        return parameter->defaultValue;
    case Units:
        return parameter->units;
    case SeparatorOnTop:
        return parameter->separatorOnTop;
    case GroupTitle:
        return parameter->groupTitle;
    case Colored:
        return parameter->colored;
    case LeftLabel:
        return parameter->leftLabel;
    case RightLabel:
        return parameter->rightLabel;
    case BackgroundImage:
        return parameter->backgroundImage;
    case DecimalFormat:
        return parameter->decimalFormat;
    case NeutralPositionValue:
        // An absent neutral position gives an invalid QVariant, so that a view can tell it from a
        // neutral position of 0.
        return parameter->neutralPositionValue ? QVariant(*parameter->neutralPositionValue) : QVariant();
    default:
        qDebug() << "Incorrect role asked from VelCorrectionModel";
        return {};
    }
}

QHash<int, QByteArray> VelCorrectionModel::roleNames() const
{
    // Delegates bind to these strings, so a changed spelling breaks them without a compile error.
    // Note the lower-case n in UIname, unlike the enumerator.
    return {{CurrentValue, "currentValue"},
            {Name, "name"},
            {UIName, "UIname"},
            {MinValue, "minValue"},
            {MaxValue, "maxValue"},
            {DefaultValue, "defaultValue"},
            {Units, "units"},
            {SeparatorOnTop, "separatorOnTop"},
            {GroupTitle, "groupTitle"},
            {Colored, "colored"},
            {LeftLabel, "leftLabel"},
            {RightLabel, "rightLabel"},
            {BackgroundImage, "backgroundImage"},
            {DecimalFormat, "decimalFormat"},
            {NeutralPositionValue, "neutralPositionValue"}};
}

void VelCorrectionModel::setCorrectionEnabled(bool value)
{
    // Without this test, setting the state it already has would notify the views for nothing.
    if (enabled == value)
        return;
    enabled = value;
    Q_EMIT correctionEnabledChanged();
}

void VelCorrectionModel::resetDefaultEnabledState()
{
    // Only the switch goes back; the slider values stay as they are, unlike in resetToDefaults.
    setCorrectionEnabled(defaultEnabled);
}

void VelCorrectionModel::setFloatData(int row, double value)
{
    // The index test checks the row against the number of stored values and parameterAt checks it
    // against the descriptions; both must agree before anything is written.
    const VelParameterInfo* parameter = index(row, 0).isValid() ? parameterAt(row) : nullptr;
    if (!parameter) {
        qDebug() << "Tried to assign an float value to non-existing row!";
        return;
    }
    // The sliders of the editors that own such a model (HSL, colour ranges) reach it here.
    if (!ui::common::acceptedFromView(value, "VelCorrectionModel::setFloatData"))
        return;
    // The new value is stored before the linked group is handled, because the handler receives the
    // whole of values and must find the change in it.
    values.SetValueForKey(parameter->name.toStdString(), Orv::Value(parameter->engineValue(value)));
    int firstRow = row;
    int lastRow = row;
    if (!parameter->linkedGroup.isEmpty())
        applyLinkedGroup(*parameter, firstRow, lastRow);
    // One signal covers the changed row and the rows its group moved. If row 3 changes and its
    // handler also sets rows 2 and 5, the span is 2 to 5. An empty role list tells views that all
    // roles may have changed.
    Q_EMIT dataChanged(index(firstRow, 0), index(lastRow, 0), {});
}

// The two row arguments come in as the changed row and are widened to the rows written here.
// Errors end in the log, not at the caller, and the user's own change stays stored.
void VelCorrectionModel::applyLinkedGroup(const VelParameterInfo& changed, int& firstRow, int& lastRow)
{
    try {
        if (!specialParameterHandlers)
            throw std::out_of_range("no handlers of linked groups");
        // An unknown group name makes at() throw std::out_of_range, which ends in the same catch
        // as a missing handler table.
        const Orv::Dictionary adjusted = specialParameterHandlers->at(changed.linkedGroup)(values, changed.name);
        for (const auto& [row, parameter] : parameters) {
            if (parameter.linkedGroup != changed.linkedGroup)
                continue;
            const std::string key = parameter.name.toStdString();
            const Orv::Value value = adjusted.GetValueForKey(key);
            // Each member of the group needs a value in the handler's result. When one is missing
            // the loop stops, and rows written before it keep their new values and are already
            // inside the reported span.
            if (!value.IsValid())
                throw std::runtime_error("no value for " + key);
            values.SetValueForKey(key, value);
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
        }
    } catch (const std::exception& error) {
        qDebug().noquote() << "Error processing linked group '" + changed.linkedGroup + "': " + error.what();
    }
}

void VelCorrectionModel::setParameters(const Orv::IReadableDictionary& dictionary)
{
    const Orv::Value switchValue = dictionary.GetValueForKey(enableKey);
    // A missing switch is given the stored form of the default, so that the next line's inversion
    // cancels out. With defaultEnabled true and invertEnableKey true, stored becomes false and the
    // switch ends up on.
    const bool stored = switchValue.IsValid() ? switchValue.AsBool() : (invertEnableKey ? !defaultEnabled : defaultEnabled);
    setCorrectionEnabled(invertEnableKey ? !stored : stored);

    // Here -1 means that no row has been touched yet. Rows come in ascending order, so the first
    // hit is the lowest and the last one the highest: values for rows 1 and 4 report 1 to 4.
    int firstRow = -1;
    int lastRow = -1;
    for (const auto& [row, parameter] : parameters) {
        const std::optional<double> value = parameter.storedEngineValue(dictionary);
        // A parameter without a usable number in the dictionary keeps its current value; it does
        // not fall back to its default.
        if (!value)
            continue;
        values.SetValueForKey(parameter.name.toStdString(), Orv::Value(*value));
        if (firstRow < 0)
            firstRow = row;
        lastRow = row;
    }
    if (firstRow >= 0)
        Q_EMIT dataChanged(index(firstRow, 0), index(lastRow, 0), {});
}

Orv::Dictionary VelCorrectionModel::getParameters() const
{
    Orv::Dictionary result = values;
    // The inverse of the reading in setParameters: with invertEnableKey true, an enabled
    // correction is written as false. An empty enableKey means that no switch is written.
    if (!enableKey.empty())
        result.SetValueForKey(enableKey, Orv::Value(enabled != invertEnableKey));
    if (groupKey.empty())
        return result;
    // setParameters looks its keys up directly in the dictionary it is given, without groupKey, so
    // a nested result must be unwrapped before it is passed back.
    Orv::Dictionary nested;
    nested.SetValueForKey(groupKey, Orv::Value(result));
    return nested;
}

void VelCorrectionModel::resetToDefaults()
{
    beginResetModel();
    setDefaults();
    setCorrectionEnabled(defaultEnabled);
    endResetModel();
}

// Nothing stored changes here. The reset makes views read each row again, and the switch signal is
// sent even though the state is the same.
void VelCorrectionModel::refreshAll()
{
    beginResetModel();
    endResetModel();
    Q_EMIT correctionEnabledChanged();
}

bool VelCorrectionModel::hasDefaultValues() const
{
    for (const auto& [row, parameter] : parameters) {
        if (std::abs(storedValue(parameter) - parameter.defaultValue) >= kDefaultTolerance)
            return false;
    }
    return true;
}

bool VelCorrectionModel::hasDefaultValuesWithLA() const
{
    // Parameters without such a default are passed over, so a model in which none has one returns
    // true.
    for (const auto& [row, parameter] : parameters) {
        if (parameter.defaultValueWithLA &&
            std::abs(storedValue(parameter) - *parameter.defaultValueWithLA) >= kDefaultTolerance)
            return false;
    }
    return true;
}

void VelCorrectionModel::applyDefaultValuesWithLA()
{
    for (const auto& [row, parameter] : parameters) {
        if (parameter.defaultValueWithLA)
            values.SetValueForKey(parameter.name.toStdString(), Orv::Value(*parameter.defaultValueWithLA));
    }
    // An empty model has no valid first or last index to report. Otherwise the whole list is
    // announced, including rows that kept their value, but only for the current-value role.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {CurrentValue});
}

void VelCorrectionModel::setValueRange(int row, const VelParameterInfo::Interval& uiRange,
                                       const VelParameterInfo::Interval& engineRange)
{
    // After this test the at() calls below cannot throw.
    if (!index(row, 0).isValid() || !parameterAt(row)) {
        qWarning() << "Tried to update value range to non-existing row!";
        return;
    }
    // Only the description changes. The stored engine number stays the same, and the next read of
    // the current value converts it with the new ranges.
    parameters.at(row).setUIValueRange(uiRange);
    parameters.at(row).setEngineValueRange(engineRange);
}

void VelCorrectionModel::setDefaultValue(int row, float value)
{
    if (!index(row, 0).isValid() || !parameterAt(row)) {
        qWarning() << "Tried to update default value to non-existing row!";
        return;
    }
    parameters.at(row).setDefaultValue(value);
}

void VelCorrectionModel::setLabels(int row, const QString& left, const QString& right)
{
    if (!index(row, 0).isValid() || !parameterAt(row)) {
        qWarning() << "Tried to update labels of non-existing row!";
        return;
    }
    parameters.at(row).leftLabel = left;
    parameters.at(row).rightLabel = right;
}

void VelCorrectionModel::setBackgroundImage(int row, const QString& image)
{
    if (!index(row, 0).isValid() || !parameterAt(row)) {
        qWarning() << "Tried to update background image to non-existing row!";
        return;
    }
    parameters.at(row).backgroundImage = image;
    Q_EMIT dataChanged(index(row, 0), index(row, 0), {});
}
