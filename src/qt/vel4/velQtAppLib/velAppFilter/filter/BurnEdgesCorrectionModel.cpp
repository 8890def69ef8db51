/*
 * Holds the slider values of all edges in one dictionary keyed by parameter name and shows the
 * rows of one edge at a time as a list model. The selection is an iterator into the map of edges,
 * and sides.end() means that none is selected, which gives zero rows, an empty model name and
 * index -1. Values are stored in the engine's range: writes convert from the slider's range on the
 * way in, and field() converts back on the way out. Changes to an edge that is not selected are
 * stored without a signal, since its rows are not on view.
 */
#include "filter/BurnEdgesCorrectionModel.h"

#include "filter/VelCorrectionModel.h"

#include <QCoreApplication>
#include <QDebug>

namespace ui {

namespace {

// The float model's roles up to "backgroundImage"; "%1 (%2)" with the edge
// in the history's unnamed one.
using enum VelCorrectionModel::Role;

} // namespace

// The member sides must be declared before selectedSide, because the iterator is looked up in the
// member, not in the argument. The map is not altered after this, so the iterator stays valid for
// the model's life.
BurnEdgesCorrectionModel::BurnEdgesCorrectionModel(Sides sides_, const QString& initialSide_)
    : sides(std::move(sides_)), initialSide(initialSide_), selectedSide(sides.find(initialSide_))
{
    setDefaults();
}

// Covers every edge, not just the selected one. The dictionary is flat, so two edges whose
// parameters had the same name would share one value.
void BurnEdgesCorrectionModel::setDefaults()
{
    for (const auto& [name, side] : sides)
        for (const VelParameterInfo& parameter : side.parameters)
            values.SetValueForKey(parameter.name.toStdString(), Orv::Value(parameter.engineDefaultValue()));
}

int BurnEdgesCorrectionModel::selectedRowCount() const
{
    return selectedSide == sides.end() ? 0 : static_cast<int>(selectedSide->second.parameters.size());
}

int BurnEdgesCorrectionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : selectedRowCount();
}

QString BurnEdgesCorrectionModel::modelName() const
{
    return selectedSide == sides.end() ? QString() : selectedSide->first;
}

int BurnEdgesCorrectionModel::selectedSideIndex() const
{
    return selectedSide == sides.end() ? -1 : selectedSide->second.index;
}

QVariant BurnEdgesCorrectionModel::field(const QString&, const VelParameterInfo& parameter, int role) const
{
    switch (role) {
    case CurrentValue: {
        const Orv::Value value = values.GetValueForKey(parameter.name.toStdString());
        // The stored type is checked first because the dictionary can hold an integer as well as a
        // floating value; either is then converted to the slider's range.
        return parameter.uiValue(value.GetType() == Orv::Value::kInt ? value.AsInt() : value.AsDouble());
    }
    case Name:
        return parameter.name;
    case UIName:
        return parameter.uiName;
    case HistoryName: {
        const QString edge = selectedSide == sides.end() ? QString() : selectedSide->second.label;
        return QStringLiteral("%1 (%2)").arg(parameter.uiName,
                                             QCoreApplication::translate("BurnEdge", edge.toUtf8().constData()));
    }
    case MinValue:
        return parameter.uiValueRange.min;
    case MaxValue:
        return parameter.uiValueRange.max;
    case DefaultValue:
        return parameter.defaultValue;
    case Units:
        return parameter.units;
    case SeparatorOnTop:
        return parameter.separatorOnTop;
    case GroupTitle:
        return parameter.groupTitle;
    case Colored:
        return parameter.colored;
    case LeftLabel:
        return parameter.leftLabel;
    case RightLabel:
        return parameter.rightLabel;
    case BackgroundImage:
        return parameter.backgroundImage;
    default:
        qWarning() << "Incorrect role asked from BurnEdgesCorrectionModel";
        return {};
    }
}

QVariant BurnEdgesCorrectionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || selectedSide == sides.end())
        return {};
    const auto& parameters = selectedSide->second.parameters;
    // An index that a view kept from an edge with more rows can still be valid in itself, so the
    // row is checked against the edge selected now.
    if (static_cast<std::size_t>(index.row()) >= parameters.size()) {
        qWarning() << "Incorrect index getting parameter data";
        return {};
    }
    return field(selectedSide->first, parameters[index.row()], role);
}

QHash<int, QByteArray> BurnEdgesCorrectionModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {CurrentValue, "currentValue"}, {Name, "name"},          {UIName, "UIname"},
        {MinValue, "minValue"},         {MaxValue, "maxValue"},  {DefaultValue, "defaultValue"},
        {Units, "units"},               {SeparatorOnTop, "separatorOnTop"}, {GroupTitle, "groupTitle"},
        {Colored, "colored"},           {LeftLabel, "leftLabel"}, {RightLabel, "rightLabel"},
        {BackgroundImage, "backgroundImage"}};
    return names;
}

QVariant BurnEdgesCorrectionModel::fieldOf(const QString& sideName, unsigned row, int role) const
{
    const auto side = sides.find(sideName);
    if (!index(static_cast<int>(row), 0).isValid() || side == sides.end())
        return {};
    if (row >= side->second.parameters.size()) {
        qWarning() << "Incorrect index getting parameter field";
        return {};
    }
    return field(sideName, side->second.parameters[row], role);
}

// Both the edge and the row are checked before anything is written, so a false return leaves the
// values as they were. True means stored, even if the value is the same as before.
bool BurnEdgesCorrectionModel::setFloatData(const QString& sideName, int row, double value)
{
    const auto side = sides.find(sideName);
    if (side == sides.end()) {
        qCritical().noquote() << "Tried to assign a float value to non-existing model:" << sideName;
        return false;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= side->second.parameters.size()) {
        qCritical().noquote() << "Tried to assign a float value to non-existing row: " << row;
        return false;
    }
    const VelParameterInfo& parameter = side->second.parameters[row];
    values.SetValueForKey(parameter.name.toStdString(), Orv::Value(parameter.engineValue(value)));
    // The empty role list tells views that any role may have changed. Another edge's new value is
    // read when that edge is selected.
    if (side == selectedSide)
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {});
    return true;
}

// Chooses the lighter of two notifications. Going from 4 rows to 4 rows keeps the rows and reports
// 0 to 3 as changed; going from 4 to 2 needs a model reset, because dataChanged cannot announce a
// new row count. An edge without rows also takes the reset, as its last row would be -1.
void BurnEdgesCorrectionModel::switchTo(Sides::const_iterator side)
{
    if (side == selectedSide)
        return;
    // Must be read before selectedSide moves, since it counts the rows of the current selection.
    const int before = selectedRowCount();
    const int after = side == sides.end() ? 0 : static_cast<int>(side->second.parameters.size());
    if (before != after || after == 0) {
        beginResetModel();
        selectedSide = side;
        endResetModel();
        return;
    }
    selectedSide = side;
    Q_EMIT dataChanged(index(0, 0), index(after - 1, 0), {});
}

bool BurnEdgesCorrectionModel::selectSide(const QString& sideName)
{
    const auto side = sides.find(sideName);
    if (side == sides.end()) {
        qCritical().noquote() << "modelName argument is unexpected:" << sideName;
        return false;
    }
    // Selecting the same edge again succeeds without a signal, so bindings to selectedSideIndex
    // are not run for nothing.
    if (side == selectedSide)
        return true;
    switchTo(side);
    // Sent after the switch, so that a handler reading selectedSideIndex gets the new edge.
    Q_EMIT selectedSideIndexChanged();
    return true;
}

void BurnEdgesCorrectionModel::selectInitialSide()
{
    // The rows change with the edge: the views must read them again.
    switchTo(sides.find(initialSide));
    // Unlike selectSide, this signals even when the initial edge was already selected. If the
    // initial name is not in the map, nothing is selected and the index reads -1.
    Q_EMIT selectedSideIndexChanged();
}

// Merges rather than replaces: a parameter for which the dictionary gives no usable value keeps
// the one it had. Call reset() first if the missing ones should fall back to their defaults.
void BurnEdgesCorrectionModel::setParameters(const Orv::IReadableDictionary& dictionary)
{
    for (auto side = sides.cbegin(); side != sides.cend(); ++side) {
        int first = -1;
        int last = -1;
        for (std::size_t row = 0; row < side->second.parameters.size(); ++row) {
            const VelParameterInfo& parameter = side->second.parameters[row];
            const std::optional<double> value = parameter.storedEngineValue(dictionary);
            if (!value)
                continue;
            values.SetValueForKey(parameter.name.toStdString(), Orv::Value(*value));
            if (first < 0)
                first = static_cast<int>(row);
            last = static_cast<int>(row);
        }
        // One signal spans the first to the last row written. With values for rows 1 and 3, rows 1
        // to 3 are reported, and the untouched row 2 is merely read again.
        if (side == selectedSide && first >= 0)
            Q_EMIT dataChanged(index(first, 0), index(last, 0), {});
    }
}

// Restores the values of all edges but leaves the selection where it is.
void BurnEdgesCorrectionModel::reset()
{
    beginResetModel();
    setDefaults();
    endResetModel();
    // Repeats the news for listeners connected to dataChanged alone, which a model reset does not
    // reach. Without rows the last index would be -1, hence the check.
    if (selectedRowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(selectedRowCount() - 1, 0), {});
}

} // namespace ui
