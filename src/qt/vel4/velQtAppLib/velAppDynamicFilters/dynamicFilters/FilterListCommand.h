#pragma once

#include "history/HistoryCommandBase.h"

namespace ui::history {

// One change of the filter stack, with the whole corrections before and after.
class FilterListCommand : public HistoryCommandBase {
public:
    FilterListCommand(CommandID id, const QString& text, HistoryCommandController* controller,
                      std::weak_ptr<IVelCorrectionController> correctionController, const Orv::Dictionary& afterState,
                      const Orv::Dictionary& beforeState, const QString& extraText);
    ~FilterListCommand() override;

    // The action word, with the second name for replacements and updates.
    QVariant value() const override;

private:
    QString extraText;
};

} // namespace ui::history
