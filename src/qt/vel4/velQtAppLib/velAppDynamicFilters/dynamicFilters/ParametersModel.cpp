/*
 * Turns one JSON section of a filter description into a list model. The constructor reads the
 * section's UI type, looks it up in a table of factories and lets the matching one build a typed
 * holder from the "parameters" array and the engine values. From then on model queries and value
 * changes are passed to that holder, which calls back on the model to announce changed rows. A
 * section whose type is not in the table keeps no holder and acts as an empty list, so the
 * forwarding methods test for the holder first.
 */
#include "dynamicFilters/ParametersModel.h"

#include "dynamicFilters/ParametersModelHolder.h"
#include "dynamicFilters/ValueOperations.h"
#include "filter/DescriptionJson.h"

#include <QDebug>
#include <QJsonArray>
#include <array>
#include <stdexcept>
#include <utility>

namespace ui::dynamicFilter {

namespace {

using HolderFactory = std::unique_ptr<IParametersModelHolder> (*)(const ParameterInfoDependencies&, ParametersModel*,
                                                                   const QJsonArray&, const Orv::Dictionary&);

template <typename Info>
std::unique_ptr<IParametersModelHolder> makeHolder(const ParameterInfoDependencies& dependencies,
                                                   ParametersModel* model, const QJsonArray& parameters,
                                                   const Orv::Dictionary& engineValues)
{
    // Info is fixed here at compile time, so the table can hold plain function pointers of one
    // signature while the model sees only the interface. The three policy types supply writing to
    // the engine, setting and randomizing for that Info.
    return std::make_unique<ParametersModelHolder<Info, ParametersModel, EngineValueSetter<Info>, ValueSetter<Info>,
                                                  ValueRandomizer<Info>>>(dependencies, model, parameters,
                                                                          engineValues);
}

// The UI types in the order they are compared; the names are exact.
const std::array<std::pair<const char*, HolderFactory>, 18> kUiTypes{{
    {"Sliders", &makeHolder<VelSliderInfo>},
    {"ColorPicker", &makeHolder<VelColorPickerInfo>},
    {"DropDown", &makeHolder<VelDropDownInfo>},
    {"PointSelector", &makeHolder<VelPointSelectorInfo>},
    {"BokehSwitcher", &makeHolder<VelValueListInfo<int>>},
    {"ApertureType", &makeHolder<VelValueListInfo<int>>},
    {"Selectors", &makeHolder<VelDropDownInfo>},
    {"LAC", &makeHolder<VelLACInfo>},
    {"ControlPoints", &makeHolder<VelControlPointInfo>},
    {"TextureSelector", &makeHolder<VelTextureSelectorInfo>},
    {"VaryBorder", &makeHolder<VelVaryBorder>},
    {"LensLayout", &makeHolder<VelLensLayout>},
    {"StepSliders", &makeHolder<VelSliderInfo>},
    {"BlurPointSelector", &makeHolder<VelBoolInfo>},
    {"ImageSelector", &makeHolder<VelValueListInfo<std::string>>},
    {"HSL", &makeHolder<VelHSLInfo>},
    {"Grain", &makeHolder<VelGrainInfo>},
    {"WhiteBalance", &makeHolder<WhiteBalanceInfo>},
}};

} // namespace

ParametersModel::ParametersModel(const QJsonObject& section, const ParameterInfoDependencies& dependencies_,
                                 const Orv::Dictionary& engineValues, const PrependCallback& prepend)
    : QAbstractListModel(nullptr), dependencies(dependencies_)
{
    const QJsonValue type = section.value(QStringLiteral("uiType"));
    if (type.isUndefined()) {
        qCritical().noquote() << "ui type is undefined in schema: " + json::compact(section);
        throw std::runtime_error("Failed to init ParametersModel: ui type is undefined in schema");
    }
    uiType = type.toString().toStdString();

    // Prepended sections are built and handed over before this section has its holder. They get no
    // callback themselves, so "prependItems" nested inside them are skipped, and one without
    // "uiType" throws out of this constructor too.
    const QJsonValue prependItems = section.value(QStringLiteral("prependItems"));
    if (prependItems.isArray() && prepend) {
        for (const QJsonValue element : prependItems.toArray())
            prepend(std::make_shared<ParametersModel>(element.toObject(), dependencies, engineValues));
    }

    visible = !section.value(QStringLiteral("hiddenParameter")).toBool(false);

    const QJsonArray parameters = section.value(QStringLiteral("parameters")).toArray();
    // Names match by exact text, so "sliders" finds nothing. Several names share an item type:
    // "Sliders" and "StepSliders" both give VelSliderInfo rows, and getUiType() still tells them
    // apart.
    for (const auto& [name, factory] : kUiTypes) {
        if (uiType == name) {
            holder = factory(dependencies, this, parameters, engineValues);
            return;
        }
    }
    // Nothing is thrown here: the model stays usable with no rows, no roles and no engine values.
    qCritical().noquote() << "Can not find type for: " + QString::fromStdString(uiType);
}

ParametersModel::~ParametersModel() = default;

int ParametersModel::rowCount(const QModelIndex&) const
{
    return holder ? holder->rowCount() : 0;
}

QVariant ParametersModel::data(const QModelIndex& index, int role) const
{
    return holder ? holder->data(index, role) : QVariant();
}

QHash<int, QByteArray> ParametersModel::roleNames() const
{
    return holder ? holder->roleNames() : QHash<int, QByteArray>();
}

Orv::Dictionary ParametersModel::getEngineValues() const
{
    return holder ? holder->getEngineValues() : Orv::Dictionary();
}

void ParametersModel::resetToDefault()
{
    if (holder)
        holder->resetToDefault();
}

void ParametersModel::resetEngineValues(const Orv::Dictionary& values)
{
    if (holder)
        holder->resetEngineValues(values);
}

void ParametersModel::setValue(std::uint64_t index, const QVariant& value)
{
    if (holder)
        holder->setValue(index, value);
}

void ParametersModel::randomizeValues(random::Level level)
{
    if (holder)
        holder->randomizeValues(level);
}

} // namespace ui::dynamicFilter
