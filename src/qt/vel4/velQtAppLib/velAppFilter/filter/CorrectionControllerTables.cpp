/*
 * Defines the lookup tables that tie model and preset group names to edge labels, enable switches
 * and undo command ids, with two helpers that read or build such lists. The tables are constant
 * after start-up and are searched by exact, case-sensitive name, so a renamed model has to be
 * renamed here as well.
 */
#include "filter/CorrectionControllerTables.h"

#include "history/HistoryCommandController.h"

#include <QDebug>

using ui::history::HistoryCommandController;

// The index is stored because the map sorts by key, giving Bottom, Left, Right, Top, which is not
// the button order. QT_TRANSLATE_NOOP only marks the labels for translation; they stay in English
// here and are translated where they are shown.
const std::map<QString, std::pair<const char*, int>> kBurnEdgesSides{
    {QStringLiteral("BurnEdgesLeft"), {QT_TRANSLATE_NOOP("BurnEdge", "Left"), 0}},
    {QStringLiteral("BurnEdgesTop"), {QT_TRANSLATE_NOOP("BurnEdge", "Top"), 1}},
    {QStringLiteral("BurnEdgesRight"), {QT_TRANSLATE_NOOP("BurnEdge", "Right"), 2}},
    {QStringLiteral("BurnEdgesBottom"), {QT_TRANSLATE_NOOP("BurnEdge", "Bottom"), 3}},
};

// Several groups may share a switch: LevelsAndCurves and Vignette both turn on Finishing, while
// the finishing adjustments group turns on Toning.
const std::map<QString, QString> kPresetGroupEnableModels{
    {QStringLiteral("ColorFilter"), QStringLiteral("ColorFilterM")},
    {QStringLiteral("FilmTypes"), QStringLiteral("Grain")},
    {kFinishingAdjustmentsGroup, QStringLiteral("Toning")},
    {QStringLiteral("LevelsAndCurves"), QStringLiteral("Finishing")},
    {QStringLiteral("Vignette"), QStringLiteral("Finishing")},
};

// A row with NONE marks a known model whose switch has no command id, so looking it up gives no
// warning.
const std::map<QString, int> kEnableModelCommandIds{
    {QStringLiteral("DuvuroLumoLocalParams"), HistoryCommandController::SELECTIVE_ADJUSTMENTS_ENABLE},
    {QStringLiteral("GlobalAdj"), HistoryCommandController::GLOBAL_ADJUSTMENTS_ENABLE},
    {QStringLiteral("ColorFilterM"), HistoryCommandController::COLOR_FILTER_ENABLE},
    {QStringLiteral("Grain"), HistoryCommandController::FILM_TYPES_ENABLE},
    {QStringLiteral("Toning"), HistoryCommandController::FINISHING_ADJUSTMENTS_ENABLE},
    {kRealGrainModel, HistoryCommandController::GRAIN_ENABLE},
    {QStringLiteral("Haze"), HistoryCommandController::BRUMEX_ENABLE},
    {QStringLiteral("Finishing"), HistoryCommandController::FINISHING_ENABLE},
    {QStringLiteral("PreservationStrength"), HistoryCommandController::NONE},
    {QStringLiteral("ArtifactReduction"), HistoryCommandController::ARTIFACT_REDUCTION_ENABLE},
    {QStringLiteral("Debanding"), HistoryCommandController::DEBANDING_ENABLE},
    {QStringLiteral("RawDovurudovorov"), HistoryCommandController::NONE},
};

const std::set<ui::controlPoint::Type> kLocalAdjustmentsCouplingTypes{
    ui::controlPoint::PositivePoint,   ui::controlPoint::PositiveLine,    ui::controlPoint::AxialLine,
    ui::controlPoint::EllipticalPoint, ui::controlPoint::PositivePolygon, ui::controlPoint::LuminosityMask,
};

int enableModelCommandId(const QString& modelName)
{
    const auto found = kEnableModelCommandIds.find(modelName);
    if (found != kEnableModelCommandIds.end())
        return found->second;
    qWarning().noquote() << "No history command id for the switch of model" << modelName;
    return HistoryCommandController::NONE;
}

// With A, Original and Z the list is Original, A, Z; an empty set still gives Original. The order
// after the first entry is the sorted order of the set.
QStringList grainTypeList(const std::set<std::string>& identifiers)
{
    QStringList list{kOriginalGrainType};
    const std::string original = kOriginalGrainType.toStdString();
    for (const std::string& identifier : identifiers) {
        if (identifier != original)
            list.append(QString::fromStdString(identifier));
    }
    return list;
}
