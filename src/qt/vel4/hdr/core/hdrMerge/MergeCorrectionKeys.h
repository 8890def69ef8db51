#pragma once

#include <QString>
#include <set>
#include <string>

namespace ui::hdr {

// Members of the merge-correction document ("EnablePallete" is spelled so).
inline const QString kEngineOnKeysKey = QStringLiteral("activateKey");
inline const QString kCorrectionsKey = QStringLiteral("Corrections");
inline const QString kInternalModelKey = QStringLiteral("internalModel");
inline const QString kEnablePaletteKey = QStringLiteral("EnablePallete");
inline const QString kDefaultValueKey = QStringLiteral("defaultValue");

// The merge corrections.
inline const QString kExposureModel = QStringLiteral("Exposure");
inline const QString kAntiGhostingStrengthModel = QStringLiteral("AntiGhostingStrength");
inline const QString kChromaticAberrationModel = QStringLiteral("ChromaticAberration");
inline const QString kAlignmentModel = QStringLiteral("HDRLumoAlignmentActive");

// The user's merge choices, shared by every application of the suite.
inline const QString kGhostReductionKey = QStringLiteral("ghostReduction");
inline const QString kGhostReductionStrengthKey = QStringLiteral("ghostReductionStrength");
inline const QString kChromaticAberrationKey = QStringLiteral("chromaticAberration");
inline const QString kCorrectionAlignmentKey = QStringLiteral("correctionAlignment");
inline const QString kLastUsedGhostReductionKey = QStringLiteral("lastUsedGhostReduction");
inline const QString kLastUsedGhostReductionStrengthKey = QStringLiteral("lastUsedGhostReductionStrength");
inline const QString kLastUsedChromaticAberrationKey = QStringLiteral("lastUsedChromaticAberration");
inline const QString kLastUsedCorrectionAlignmentKey = QStringLiteral("lastUsedCorrectionAlignment");
inline const QString kEnableStackingKey = QStringLiteral("enableStacking");
inline const QString kEnableReimportingKey = QStringLiteral("enableReimporting");

// The merge warnings after which the user may correct the exposure values.
inline const std::set<std::string> kEvWarnings{"EvDuplication", "EvMissing", "EvOrderNotEqualToBrightness"};

} // namespace ui::hdr
