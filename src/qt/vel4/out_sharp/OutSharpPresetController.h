#pragma once

#include "preset/PresetsController.h"

#include <QStringList>

namespace ui::out_sharp {

// The presets of the output sharpening: at the first launch the oldest
// generation's presets are taken over, and the user is told which stored
// custom values could not be restored.
class OutSharpPresetController : public ui::preset::PresetsController {
    Q_OBJECT

public:
    OutSharpPresetController(const std::shared_ptr<vel::plugin::logic::IVelPlugin>& plugin,
                             const std::shared_ptr<IVelCorrectionController>& correctionController,
                             const std::shared_ptr<ui::history::HistoryCommandController>& history,
                             QSettings& settings, const std::shared_ptr<ui::common::MixpanelEventSender>& statistics,
                             const std::shared_ptr<ui::categories::IController>& categories,
                             ui::notification::Controller& notifications, QObject* parent = nullptr);
    ~OutSharpPresetController() override;

    // Shows nothing unless both lists hold something.
    static void showCustomValuesWarning(const QStringList& presetNames, const QStringList& parameterLines);

private:
    // Runs while the base is being built: it may use the base only.
    static bool importLegacyPresets(ui::preset::PresetsController& presets);
};

} // namespace ui::out_sharp
