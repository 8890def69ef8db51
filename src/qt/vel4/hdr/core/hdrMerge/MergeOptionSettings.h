#pragma once

#include "settings/PropertyControllers.h"

#include <QObject>
#include <QString>
#include <memory>

namespace ui::settings {
class Settings;
}

namespace ui::hdr {

// The user's merge choices: for ghost reduction, its strength, chromatic
// aberration and alignment either a fixed choice or "Use last setting",
// which follows what the user last chose in the merge panel; and the two
// switches of host runs. All are kept without the application's prefix.
// QML reaches them through the merge options controller.
class MergeOptionSettings : public QObject {
    Q_OBJECT

public:
    // Registers the four choices in the group Hdr and the two switches in
    // General; registering loads the stored values.
    explicit MergeOptionSettings(ui::settings::Settings& settings, QObject* parent = nullptr);
    ~MergeOptionSettings() override;

    // The choices in effect when brackets are opened.
    bool launchGhostReduction() const;
    double launchGhostReductionStrength() const;
    bool launchChromaticAberration() const;
    bool launchCorrectionAlignment() const;

    // Remembers a switch the user flipped in the merge panel (only those of
    // ghost reduction, chromatic aberration and alignment are remembered).
    void recordCorrectionEnabled(const QString& modelName, bool enabled);
    // Remembers a slider value (only the ghost reduction strength, row 0).
    void recordValue(const QString& modelName, int index, double value);

    ui::settings::SettingsPropertyController* ghostReductionController() const { return ghostReduction.get(); }
    ui::settings::SettingsPropertyController* ghostReductionStrengthController() const { return strength.get(); }
    ui::settings::SettingsPropertyController* chromaticAberrationController() const { return chromatic.get(); }
    ui::settings::SettingsPropertyController* correctionAlignmentController() const { return alignment.get(); }
    ui::settings::ConfigBoolPropertyController* stackHolder() const { return stacking.get(); }
    ui::settings::ConfigBoolPropertyController* reimportHolder() const { return reimporting.get(); }

private:
    bool launchSwitch(const ui::settings::SettingsPropertyController& choice, const QString& lastUsedKey,
                      bool lastUsedDefault) const;

    ui::settings::Settings& settings;
    std::unique_ptr<ui::settings::SettingsPropertyController> ghostReduction;
    std::unique_ptr<ui::settings::SettingsPropertyController> strength;
    std::unique_ptr<ui::settings::SettingsPropertyController> chromatic;
    std::unique_ptr<ui::settings::SettingsPropertyController> alignment;
    std::shared_ptr<ui::settings::ConfigBoolPropertyController> stacking;
    std::shared_ptr<ui::settings::ConfigBoolPropertyController> reimporting;
};

} // namespace ui::hdr
