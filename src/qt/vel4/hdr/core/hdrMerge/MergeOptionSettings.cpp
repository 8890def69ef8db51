/*
 * Connects the stored merge preferences with the values a new merge starts from. Each choice
 * controller holds either a fixed value or the marker for the last setting; the launch methods
 * resolve that marker through a second group of keys, which the record methods write. Recording
 * therefore leaves the user's fixed choice untouched and has an effect at launch only while the
 * marker is selected.
 */
#include "hdrMerge/MergeOptionSettings.h"

#include "hdrMerge/MergeCorrectionKeys.h"
#include "settings/Settings.h"

#include <QCoreApplication>

namespace ui::hdr {

namespace {

using ui::settings::SettingsPropertyController;
using ui::settings::SettingsPropertyModel;

// The row of "Use last setting".
constexpr int kUseLastSetting = -1;

// The context is a fixed string, so the catalogue must hold these texts under that name and not
// under this class.
QString title(const char* text)
{
    return QCoreApplication::translate("VelCorrectionController", text);
}

// The rows mix an int marker with bools, which launchSwitch can tell apart: as ints, On is 1, Off
// is 0 and the marker is -1.
std::unique_ptr<SettingsPropertyModel> switchChoice()
{
    return std::make_unique<SettingsPropertyModel>(QList<SettingsPropertyModel::Row>{
        {title("Use last setting"), kUseLastSetting}, {title("On"), true}, {title("Off"), false}});
}

std::unique_ptr<SettingsPropertyModel> strengthChoice()
{
    return std::make_unique<SettingsPropertyModel>(QList<SettingsPropertyModel::Row>{
        {title("Use last setting"), kUseLastSetting},
        {title("20%"), 20},
        {title("40%"), 40},
        {title("60%"), 60},
        {title("80%"), 80},
        {title("100%"), 100}});
}

std::unique_ptr<SettingsPropertyController> choice(ui::settings::Settings& settings,
                                                   std::unique_ptr<SettingsPropertyModel> rows, const QString& key)
{
    return std::make_unique<SettingsPropertyController>(settings, std::move(rows), 0, key, true);
}

} // namespace

// The initialisers use the member reference, not the parameter, so settings must stay declared
// before the controllers in the class.
MergeOptionSettings::MergeOptionSettings(ui::settings::Settings& settings_, QObject* parent)
    : QObject(parent), settings(settings_), ghostReduction(choice(settings, switchChoice(), kGhostReductionKey)),
      strength(choice(settings, strengthChoice(), kGhostReductionStrengthKey)),
      chromatic(choice(settings, switchChoice(), kChromaticAberrationKey)),
      alignment(choice(settings, switchChoice(), kCorrectionAlignmentKey)),
      stacking(std::make_shared<ui::settings::ConfigBoolPropertyController>(settings, kEnableStackingKey, true, false)),
      reimporting(
          std::make_shared<ui::settings::ConfigBoolPropertyController>(settings, kEnableReimportingKey, true, true))
{
    // Settings gets plain pointers; the controllers remain owned by this object.
    for (SettingsPropertyController* controller : {ghostReduction.get(), strength.get(), chromatic.get(), alignment.get()})
        settings.addPropertyController(controller, ui::settings::Settings::Hdr);
    settings.addPropertyController(stacking.get(), ui::settings::Settings::General);
    settings.addPropertyController(reimporting.get(), ui::settings::Settings::General);
}

MergeOptionSettings::~MergeOptionSettings() = default;

// A fixed On or Off wins. The marker, or a controller without a valid value, leads to the last
// used key, and the default counts only when nothing is stored there.
bool MergeOptionSettings::launchSwitch(const SettingsPropertyController& choice, const QString& lastUsedKey,
                                       bool lastUsedDefault) const
{
    const QVariant value = choice.currentValue();
    if (!value.isValid() || value.toInt() == kUseLastSetting)
        return settings.value(lastUsedKey, lastUsedDefault).toBool();
    return value.toBool();
}

bool MergeOptionSettings::launchGhostReduction() const
{
    return launchSwitch(*ghostReduction, kLastUsedGhostReductionKey, false);
}

// No comparison with the marker is needed: -1 fails the test for a positive value, just as 0
// would. A choice of 40 returns 40; the marker returns the last recorded strength, or 100 if there
// is none.
double MergeOptionSettings::launchGhostReductionStrength() const
{
    const QVariant value = strength->currentValue();
    if (value.isValid() && value.toDouble() > 0)
        return value.toDouble();
    return settings.value(kLastUsedGhostReductionStrengthKey, 100.0).toDouble();
}

bool MergeOptionSettings::launchChromaticAberration() const
{
    return launchSwitch(*chromatic, kLastUsedChromaticAberrationKey, false);
}

// Alignment starts switched on when nothing was recorded, unlike the other two switches.
bool MergeOptionSettings::launchCorrectionAlignment() const
{
    return launchSwitch(*alignment, kLastUsedCorrectionAlignmentKey, true);
}

// The switch of the strength correction stands for ghost reduction as a whole, hence its key.
// Other model names are ignored.
void MergeOptionSettings::recordCorrectionEnabled(const QString& modelName, bool enabled)
{
    if (modelName == kChromaticAberrationModel)
        settings.setValue(kLastUsedChromaticAberrationKey, enabled);
    else if (modelName == kAntiGhostingStrengthModel)
        settings.setValue(kLastUsedGhostReductionKey, enabled);
    else if (modelName == kAlignmentModel)
        settings.setValue(kLastUsedCorrectionAlignmentKey, enabled);
}

// The value must be on the same scale as the strength rows, 20 to 100, because
// launchGhostReductionStrength returns either one unconverted.
void MergeOptionSettings::recordValue(const QString& modelName, int index, double value)
{
    if (modelName == kAntiGhostingStrengthModel && index == 0)
        settings.setValue(kLastUsedGhostReductionStrengthKey, value);
}

} // namespace ui::hdr
