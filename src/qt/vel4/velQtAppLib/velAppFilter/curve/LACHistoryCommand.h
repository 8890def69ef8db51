#pragma once

#include "history/HistoryCommandBase.h"

#include <QString>
#include <memory>

namespace ui::history {

// One gesture on a levels-and-curves editor. Its text names the action and
// the channel, as in "Add point for curve Red".
class LACHistoryCommand : public HistoryCommandBase {
public:
    enum Action { AddPoint = 0, MovePoint, DeletePoint, AdjustHandles, ResetAll, ResetPoint };

    LACHistoryCommand(CommandID id, int action, const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                      int channel, std::weak_ptr<IVelCorrectionController> correctionController,
                      HistoryCommandController* controller, const QString& category);
    ~LACHistoryCommand() override;

    // The translated text of an action on a channel; empty for an unknown action.
    static QString actionText(int action, int channel);
};

} // namespace ui::history
