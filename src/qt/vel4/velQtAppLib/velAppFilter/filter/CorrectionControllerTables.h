#pragma once

#include "interfaces/LocalAdjustmentType.h"

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <string>
#include <utility>

// The model names and tables of the per-filter correction controller.

// A side's model name -> the side's name (translatable in the context
// "BurnEdge") and its index, which is also its button's position.
extern const std::map<QString, std::pair<const char*, int>> kBurnEdgesSides;
// The "groupName" of a preset list -> the model switched on when one of its
// presets is applied.
extern const std::map<QString, QString> kPresetGroupEnableModels;
// A switchable model -> the command id of the undo command of its switch.
extern const std::map<QString, int> kEnableModelCommandIds;
// The kinds whose first adjustment moves the sliders that have a value of
// their own while local adjustments are in use.
extern const std::set<ui::controlPoint::Type> kLocalAdjustmentsCouplingTypes;

inline const QString kFinishingAdjustmentsGroup = QStringLiteral("FinishingAdjustments");
inline const QString kRealGrainModel = QStringLiteral("RealGrain");
inline const QString kGrainTypeModelName = QStringLiteral("GrainType");
inline const QString kOriginalGrainType = QStringLiteral("Original");
inline const QString kToningStrengthLinkedGroup = QStringLiteral("toningStrength");
inline const QString kPluginNameFormat = QStringLiteral("%1 (%2)");
inline const QString kLocalAdjustmentsTypeSettingKey = QStringLiteral("uMaskMode");
inline const QString kSetLaTypePopupShowAgainKey = QStringLiteral("showSetLaTypePopup");

// The command id of a model's switch; -1, with a warning, for a model
// without a row, so that a description naming an unknown switch costs an
// unnamed undo row rather than the application.
int enableModelCommandId(const QString& modelName);

// "Original", then the engine's grain identifiers in their order, without a
// second "Original".
QStringList grainTypeList(const std::set<std::string>& identifiers);
