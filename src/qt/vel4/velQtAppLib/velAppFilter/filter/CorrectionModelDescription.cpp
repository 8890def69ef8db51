/*
 * Builds a CorrectionModelDescription from a JSON document in one pass. read() takes the flat
 * top-level members itself and hands the "Corrections" object to a Walk, which recurses through
 * the nested groups, returns their layout as the template and files the models it meets in the
 * same description by reference. An ordered chain of tests on flags and names decides a node's
 * kind, so the order of the branches matters. QJsonObject iterates in key order, so the "first" of
 * two equal names is the first in sorted, depth-first order, not in the order of the document's
 * text.
 */
#include "filter/CorrectionModelDescription.h"

#include "filter/BurnEdgesKeys.h"
#include "filter/CorrectionControllerTables.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonValue>
#include <set>

namespace {

// Top-level keys of the document.
const QString kCorrectionModelActivateKey = QStringLiteral("activateKey");
const QString kCorrectionModelCorrectionsKey = QStringLiteral("Corrections");
const QString kCorrectionModelSupportedLocalParamsKey = QStringLiteral("supportedLocalParams");
const QString kCorrectionModelSupportAdvancedLocalParamsKey = QStringLiteral("supportAdvancedLocalParams");
const QString kCorrectionModelSupportAddingAdvancedNeutralLocalParamsKey =
    QStringLiteral("supportAddingAdvancedNeutralLocalParams");
const QString kCorrectionModelUniqueFilterModeKey = QStringLiteral("uniqueFilterMode");
const QString kCorrectionModelDynamicFilterDeactivatedKey = QStringLiteral("dynamicFilterDeactivatedKey");

// Keys of a node of the "Corrections" tree.
const QString kCorrectionModelInternalModelKey = QStringLiteral("internalModel");
const QString kCorrectionModelStringModelKey = QStringLiteral("stringModel");
const QString kCorrectionModelSettingRelatedStringModelKey = QStringLiteral("settingRelatedStringModel");
const QString kCorrectionModelStepSliderModelsKey = QStringLiteral("stepSliderModels");
const QString kCorrectionModelUiModelKey = QStringLiteral("UImodel");
const QString kCorrectionModelLocalAdjustmentsKey = QStringLiteral("localAdjustments");
const QString kCorrectionModelEnablePalleteKey = QStringLiteral("EnablePallete");
const QString kCorrectionModelDefaultValueKey = QStringLiteral("defaultValue");
const QString kCorrectionModelInvertEnableKey = QStringLiteral("invertEnableKey");
const QString kCorrectionModelEnableGroupTitleKey = QStringLiteral("enableGroupTitle");
const QString kCorrectionModelPresetModelKey = QStringLiteral("presetModel");
const QString kCorrectionModelParametersKey = QStringLiteral("parameters");
const QString kCorrectionModelUiNameKey = QStringLiteral("uiname");
const QString kCorrectionModelKnownValuesKey = QStringLiteral("knownValues");
// A local-adjustment node with this member set true stays out of the template.
const QString kDuvuroLumoLocalParamsKey = QStringLiteral("DuvuroLumoLocalParams");

// Keys of a "presetModel" object and of a "stepSliderModels" node.
const QString kCorrectionModelModelTypeKey = QStringLiteral("modelType");
const QString kCorrectionModelStringModelType = QStringLiteral("string");
const QString kCorrectionModelModelNameKey = QStringLiteral("modelName");
const QString kCorrectionModelGroupNameKey = QStringLiteral("groupName");
const QString kCorrectionModelCorrectionParamsKey = QStringLiteral("correctionParams");
const QString kCorrectionModelFilterNameKey = QStringLiteral("filterName");

// A value that is not an array gives an empty list. An element that is not a string keeps its
// place as an empty text, so the list is as long as the array.
QStringList texts(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue element : value.toArray())
        list.append(element.toString());
    return list;
}

// Group paths start with "/", so without skipping empty parts "/Color/Sub" would begin with an
// empty element; here it gives "Color", "Sub", and the top-level path "" gives an empty list.
QStringList pathParts(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

class Walk {
public:
    explicit Walk(CorrectionModelDescription& description) : d(description) {}

    // Returns the layout of one group and files its models as a side effect. The layout and the
    // sides are local to each call, while the description and the claimed names are shared by the
    // whole recursion.
    QJsonObject group(const QJsonObject& object, const QString& path)
    {
        QJsonObject layout;
        std::map<QString, CorrectionModelDescription::BurnEdgeSide> sides;
        for (auto member = object.begin(); member != object.end(); ++member) {
            const QString& name = member.key();
            // A member that is not an object reads as an empty one. With no flags set it falls
            // through to the group branch and ends up in the layout as an empty group.
            const QJsonObject entry = member.value().toObject();
            // This node is recognised by its key alone, and the key itself does not enter the
            // layout: the names of its models are put straight into the surrounding group.
            if (name == kCorrectionModelStepSliderModelsKey) {
                for (const QString& model : stepSliders(entry))
                    layout.insert(model, QJsonValue());
            } else if (entry.value(kCorrectionModelStringModelKey).toBool(false)) {
                if (claimStringName(name))
                    d.stringModels.emplace(name, CorrectionModelDescription::StringModel{
                                                     name, texts(entry.value(kCorrectionModelKnownValuesKey)),
                                                     entry.value(kCorrectionModelDefaultValueKey).toString(),
                                                     entry.value(kCorrectionModelUiNameKey).toString()});
                // Inserted even when the name was already claimed, because the dictionary still
                // has a member at this place. QJsonValue() is null, not undefined; inserting an
                // undefined value would remove the key instead of reserving it.
                layout.insert(name, QJsonValue());
            } else if (entry.value(kCorrectionModelSettingRelatedStringModelKey).toBool(false)) {
                // A value of its own whose model the application's controller makes.
                layout.insert(name, QJsonValue());
            } else if (!entry.value(kCorrectionModelInternalModelKey).toBool(false)) {
                // Whatever lacks "internalModel" is a group, so the branches below see only nodes
                // that carry that flag. A group "Color" at the top is walked with the path
                // "/Color", and a group "Sub" inside it with "/Color/Sub".
                layout.insert(name, group(entry, path + QLatin1Char('/') + name));
            } else if (name == kCorrectionModelLacChannelsKey) {
                // Plain assignment: should the name occur in several groups, the one walked last
                // stays, unlike the maps, which keep the first.
                d.levelsAndCurves = CorrectionModelDescription::LevelsAndCurves{
                    entry, entry.value(kCorrectionModelEnablePalleteKey).toString()};
                layout.insert(name, QJsonValue());
                presetModel(entry, layout);
            } else if (const auto side = kBurnEdgesSides.find(name); side != kBurnEdgesSides.end()) {
                presetModel(entry, layout);
                // The side gets no layout member of its own; one common member stands for all the
                // sides once the group proves complete. Relocations of its parameters are recorded
                // here already, even if the group turns out to be incomplete.
                sides.try_emplace(name, CorrectionModelDescription::BurnEdgeSide{
                                            QString::fromLatin1(side->second.first), side->second.second,
                                            parameters(entry, path)});
            } else if (entry.value(kCorrectionModelUiModelKey).toBool(false)) {
                // A model for the views alone gets no member in the layout, so it leaves no trace
                // in the corrections template.
                d.uiModel = CorrectionModelDescription::UiModel{name, entry};
            } else if (entry.value(kCorrectionModelLocalAdjustmentsKey).toBool(false)) {
                // The parameters are kept in either case; the flag tested next only decides
                // whether the node appears in the template.
                d.localAdjustmentParameters = parameters(entry, path);
                if (!entry.value(kDuvuroLumoLocalParamsKey).toBool(false))
                    layout.insert(name, QJsonValue());
            } else {
                // The parameters are read before try_emplace looks at the name, so a discarded
                // second model still adds its relocations, and its group still gets the layout
                // member below. A missing "defaultValue" means enabled.
                d.sliderModels.try_emplace(
                    name, CorrectionModelDescription::SliderModel{
                              name, path, parameters(entry, path),
                              entry.value(kCorrectionModelEnablePalleteKey).toString(),
                              entry.value(kCorrectionModelDefaultValueKey).toBool(true),
                              entry.value(kCorrectionModelInvertEnableKey).toBool(false),
                              entry.value(kCorrectionModelEnableGroupTitleKey).toString()});
                presetModel(entry, layout);
                layout.insert(name, QJsonValue());
            }
        }
        // Edges are burned only with all their sides in one group.
        if (sides.size() == kBurnEdgesSides.size()) {
            d.burnEdgeSides = std::move(sides);
            layout.insert(ui::kBurnEdgesKey, QJsonValue());
            qDebug() << "Finishing Adjustments: Burn edges controller created";
        }
        return layout;
    }

private:
    // Returns the names of all sliders for the layout, but stores entries only for names not
    // claimed before. For sliders "A" and "B" with "A" already taken, it returns both and stores
    // "B".
    QStringList stepSliders(const QJsonObject& entry)
    {
        CorrectionModelDescription::StepSliders sliders{entry.value(kCorrectionModelCorrectionParamsKey).toString(),
                                                        entry.value(kCorrectionModelFilterNameKey).toString(),
                                                        {}};
        QStringList names;
        for (const QJsonValue element : entry.value(kCorrectionModelParametersKey).toArray()) {
            const QJsonObject slider = element.toObject();
            const QString name = slider.value(kCorrectionModelModelNameKey).toString();
            // Must come before the claim, or a slider with a taken name would lose its place in
            // the layout.
            names.append(name);
            if (!claimStringName(name))
                continue;
            sliders.entries.push_back({name, slider.value(kCorrectionModelDefaultValueKey).toString(),
                                       slider.value(kCorrectionModelUiNameKey).toString()});
        }
        d.stepSliders.push_back(std::move(sliders));
        return names;
    }

    // String models, step sliders and text lists share one set of names;
    // the first of a name is kept.
    bool claimStringName(const QString& name) { return stringNames.insert(name).second; }

    // Adds the preset that accompanies another model, if it has one, to the same group's layout as
    // that model.
    void presetModel(const QJsonObject& entry, QJsonObject& layout)
    {
        const QJsonValue value = entry.value(kCorrectionModelPresetModelKey);
        // A missing member would convert to an empty object and so file a preset with an empty
        // name.
        if (!value.isObject())
            return;
        const QJsonObject preset = value.toObject();
        const QString name = preset.value(kCorrectionModelModelNameKey).toString();
        const bool textList = preset.value(kCorrectionModelModelTypeKey).toString() == kCorrectionModelStringModelType;
        // Only text lists compete for the shared string names; a preset of another type may bear
        // the name of a string model and is unique among the presets alone. The layout member is
        // added whichever way this goes.
        if (!textList || claimStringName(name))
            d.presetModels.try_emplace(name, CorrectionModelDescription::PresetModel{
                                                 name, textList, preset.value(kCorrectionModelGroupNameKey).toString(),
                                                 preset.value(kCorrectionModelCorrectionParamsKey).toString()});
        layout.insert(name, QJsonValue());
    }

    // Besides returning the parameters, records where they move. A parameter "Hue" in the group
    // "/Color" with the location "Light/Tint" yields the entry from ("Color", "Hue") to ("Light",
    // "Tint").
    std::vector<VelParameterInfo> parameters(const QJsonObject& entry, const QString& path)
    {
        std::vector<VelParameterInfo> infos = VelParameterInfo::fromJson(entry);
        for (const VelParameterInfo& info : infos) {
            // Only a location with a "/" counts as a path to move to; one without it records no
            // relocation.
            if (!info.locationInDic || !info.locationInDic->contains(QLatin1Char('/')))
                continue;
            d.parameterRelocations.try_emplace(pathParts(path) << info.name, pathParts(*info.locationInDic));
        }
        return infos;
    }

    CorrectionModelDescription& d;
    // One set for the whole walk, so a name claimed in one group is taken in every group walked
    // later.
    std::set<QString> stringNames;
};

} // namespace

CorrectionModelDescription CorrectionModelDescription::read(const QJsonObject& document)
{
    CorrectionModelDescription d;
    d.uniqueFilterMode = document.value(kCorrectionModelUniqueFilterModeKey).toBool(false);
    for (const QString& key : texts(document.value(kCorrectionModelActivateKey)))
        d.activateKeys.push_back(key.toStdString());
    // Only a warning: the rest of the document is still read, and firstActivationKey() then
    // returns none.
    if (d.activateKeys.empty())
        qWarning() << "The correction model names no activation key: no preset file can be accepted";
    d.dynamicFilterDeactivatedKey = document.value(kCorrectionModelDynamicFilterDeactivatedKey).toString().toStdString();
    // The walk fills the model members of d while it runs, and only its return value becomes the
    // template. The Walk holds a reference to d and ends with this statement.
    d.correctionsTemplate = Walk(d).group(document.value(kCorrectionModelCorrectionsKey).toObject(), QString());
    d.supportedLocalParams = texts(document.value(kCorrectionModelSupportedLocalParamsKey));
    d.supportAdvancedLocalParams = texts(document.value(kCorrectionModelSupportAdvancedLocalParamsKey));
    d.supportAddingAdvancedNeutralLocalParams =
        document.value(kCorrectionModelSupportAddingAdvancedNeutralLocalParamsKey).toBool(false);
    return d;
}

std::optional<std::string> CorrectionModelDescription::firstActivationKey() const
{
    if (activateKeys.empty())
        return std::nullopt;
    return activateKeys.front();
}

bool CorrectionModelDescription::hasBurnEdges() const
{
    // The walk stores the sides only as a complete set, so the map is either empty or full.
    return burnEdgeSides.size() == kBurnEdgesSides.size();
}
