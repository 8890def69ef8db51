#pragma once

#include "corrections/VelCorrectionController.h"
#include "history/HistoryCommandBase.h"

#include <QVariant>
#include <memory>

namespace ui::history {

// The switch between classic and advanced local adjustments: undo and redo
// apply the whole corrections before or after it. Its value is the type
// switched to, translated.
class UMaskModeHistoryCommand : public HistoryCommandBase {
public:
    // The switch is in effect when the command is pushed, so the first redo
    // applies nothing: applying the state again would let the corrections
    // decide the type anew and could take the switch back.
    UMaskModeHistoryCommand(CommandID id, HistoryCommandController* controller,
                            const std::weak_ptr<VelCorrectionController>& correctionController,
                            const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                            VelCorrectionController::LocalAdjustmentsType type);

    QVariant value() const override;

private:
    VelCorrectionController::LocalAdjustmentsType type;
};

} // namespace ui::history
