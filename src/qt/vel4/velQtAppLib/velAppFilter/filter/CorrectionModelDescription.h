#pragma once

#include "filter/VelParameterInfo.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The model name under which levels and curves are described, kept for the
// later lookups of that model by name.
inline const QString kCorrectionModelLacChannelsKey = QStringLiteral("LAC_channels");

// What an application's correction-model document describes, read once: the
// activation keys, the local-adjustment kinds offered, and from the
// "Corrections" tree every model the correction controller builds, with the
// template of the corrections dictionary. Nothing here asks the engine: a
// step slider or a grain list names what the controller asks for.
struct CorrectionModelDescription {
    // A group of float sliders.
    struct SliderModel {
        QString name;
        // "/" and the names of the groups that hold the model ("" at the top).
        QString groupPath;
        std::vector<VelParameterInfo> parameters;
        // The corrections key of the model's switch; empty: no switch.
        QString enableKey;
        bool defaultEnabled = true;
        // The switch key stores "off" rather than "on".
        bool invertEnableKey = false;
        QString enableGroupTitle;
    };

    // A choice among texts.
    struct StringModel {
        QString name;
        QStringList knownValues;
        QString defaultValue;
        QString uiName;
    };

    // A drop-down of engine presets, or of texts when textList is set.
    struct PresetModel {
        QString modelName;
        bool textList = false;
        QString groupName;
        QString correctionParams;
    };

    // String models whose texts the engine lists for a filter.
    struct StepSliders {
        struct Entry {
            QString modelName;
            QString defaultValue;
            QString uiName;
        };
        QString correctionParams;
        QString filterName;
        std::vector<Entry> entries;
    };

    // One side of the burned edges.
    struct BurnEdgeSide {
        QString label; // translatable in the context "BurnEdge"
        int index = 0;
        std::vector<VelParameterInfo> parameters;
    };

    struct LevelsAndCurves {
        QJsonObject description;
        QString enableKey;
    };

    struct UiModel {
        QString name;
        QJsonObject description;
    };

    // Never throws: missing keys read as their defaults, and a document
    // without "Corrections" describes no models.
    static CorrectionModelDescription read(const QJsonObject& document);

    // The activation key that marks a preset file as this application's;
    // none when the document names no activation key.
    std::optional<std::string> firstActivationKey() const;
    // Burned edges are edited only when every side is described.
    bool hasBurnEdges() const;

    std::vector<std::string> activateKeys;
    QStringList supportedLocalParams;
    QStringList supportAdvancedLocalParams;
    bool supportAddingAdvancedNeutralLocalParams = false;
    bool uniqueFilterMode = false;
    std::string dynamicFilterDeactivatedKey;

    // The shape of the corrections dictionary: groups as objects, each model
    // (and "BurnEdges" when the burned edges are edited) as a null member.
    QJsonObject correctionsTemplate;

    // By name; a second model of a name is discarded.
    std::map<QString, SliderModel> sliderModels;
    std::map<QString, StringModel> stringModels;
    std::map<QString, PresetModel> presetModels;
    std::vector<StepSliders> stepSliders;
    // By the side's model name.
    std::map<QString, BurnEdgeSide> burnEdgeSides;
    std::optional<LevelsAndCurves> levelsAndCurves;
    std::optional<UiModel> uiModel;
    std::vector<VelParameterInfo> localAdjustmentParameters;
    // Where a parameter moves in the engine dictionary: from the path of its
    // group and its name to the path its "locationInDic" names.
    std::map<QStringList, QStringList> parameterRelocations;
};
