/*
 * Turns three settings of the filter keyed by kBokehKey into one text id that names an aperture
 * picture. createConnectToDataChanges finds the filter's model, listens to it and builds the first
 * id; from then on onDataChanged re-reads values through getValue into the cached fields, and
 * rebuildSource joins them and emits sourceChanged. The model is held by a QPointer, so it may be
 * destroyed while this object lives.
 */
#include "decoration/BokehApertureImageController.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"
#include "dynamicFilters/ParametersModel.h"

#include <QDebug>
#include <map>
#include <type_traits>

namespace ui::image {

namespace {

const QString kBokehKey = QStringLiteral("FerrikBokehEllipse");
// Each number serves twice, as the model row in dataChanged and as the index into sections() in
// getValue, so both orders must agree with it.
enum Row { TypeRow = 2, RotationRow = 3, ParameterRow = 4 };

const std::map<int, std::string>& engineKeys()
{
    static const std::map<int, std::string> keys{
        {TypeRow, "apertureType"}, {RotationRow, "apertureRotation"}, {ParameterRow, "apertureParameter"}};
    return keys;
}

} // namespace

BokehApertureImageController::BokehApertureImageController(ui::filter::DynamicFilterListController* filterListController,
                                                           QObject* parent)
    : QObject(parent), filterListController(filterListController)
{
}

void BokehApertureImageController::createConnectToDataChanges()
{
    // The first match wins; with no match, the earlier model and id stay as they are.
    // Qt::UniqueConnection lets this run again for the same model without doubling the slot calls.
    for (int row = 0; row < filterListController->filtersCount(); ++row) {
        auto* filter = filterListController->getFilterModel(row);
        if (!filter || filter->basicInfo().engineKey != kBokehKey)
            continue;
        bokehModel = filter;
        connect(filter, &QAbstractItemModel::dataChanged, this, &BokehApertureImageController::onDataChanged,
                Qt::UniqueConnection);
        readAll();
        rebuildSource();
        return;
    }
}

void BokehApertureImageController::disconnectWithDataChanges()
{
    // Drops the connections to this object but keeps bokehModel and the last id.
    if (bokehModel)
        bokehModel->disconnect(this);
}

void BokehApertureImageController::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // Re-reads one value; false when it stayed the same.
    const auto refresh = [this](auto& field, int row) {
        // field is a reference, so its type is decayed before it selects the int or float reading.
        // Passing the old value as the default makes a failed read count as no change.
        const auto value = getValue<std::decay_t<decltype(field)>>(row, field);
        if (value == field)
            return false;
        field = value;
        return true;
    };
    // A change spanning rows re-reads all three values and emits even if they are equal; a one-row
    // change emits only when its value differs. Rotation going from 10 to 20 rebuilds the id,
    // while a change in row 1 alone returns here.
    if (topLeft.row() != bottomRight.row())
        readAll();
    else if (!(topLeft.row() == TypeRow && refresh(apertureType, TypeRow)) &&
             !(topLeft.row() == RotationRow && refresh(apertureRotation, RotationRow)) &&
             !(topLeft.row() == ParameterRow && refresh(apertureParameter, ParameterRow)))
        return;
    rebuildSource();
}

void BokehApertureImageController::readAll()
{
    apertureType = getValue<int>(TypeRow, apertureType);
    apertureRotation = getValue<float>(RotationRow, apertureRotation);
    apertureParameter = getValue<float>(ParameterRow, apertureParameter);
}

void BokehApertureImageController::rebuildSource()
{
    // Type 1, rotation 45, parameter 0.5 and scale 1 give "1;45;0.5;1".
    imageSource = QStringLiteral("%1;%2;%3;%4")
                      .arg(apertureType)
                      .arg(double(apertureRotation), 0, 'g', QLocale::FloatingPointShortest)
                      .arg(double(apertureParameter), 0, 'g', QLocale::FloatingPointShortest)
                      .arg(scale, 0, 'g', QLocale::FloatingPointShortest);
    Q_EMIT sourceChanged();
}

template <typename T>
T BokehApertureImageController::getValue(int row, T defaultValue) const
{
    const auto* filter = qobject_cast<const ui::dynamicFilter::FilterModel*>(bokehModel.data());
    const auto key = engineKeys().find(row);
    if (!filter || filter->basicInfo().engineKey != kBokehKey || key == engineKeys().end() ||
        std::size_t(row) >= filter->sections().size()) {
        qWarning() << "The usage of the method should be checked";
        return defaultValue;
    }
    const Orv::Value value = filter->sections()[std::size_t(row)]->getEngineValues().GetValueForKey(key->second);
    // An engine value that isn't valid leaves the caller's present value in place, without a
    // warning.
    if (!value.IsValid())
        return defaultValue;
    if constexpr (std::is_same_v<T, int>)
        return static_cast<int>(value.AsInt());
    else
        return static_cast<T>(value.AsDouble());
}

} // namespace ui::image
