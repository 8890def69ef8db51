#pragma once

#include "history/HistoryCommandBase.h"

#include <QColor>
#include <optional>

namespace ui::history {

// One white-balance edit: a pick shows the picked colour, a slider gesture
// the temperature it ended at.
class WhiteBalanceHistoryCommand : public HistoryCommandBase {
public:
    WhiteBalanceHistoryCommand(int commandId, const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                               std::weak_ptr<IVelCorrectionController> correctionController,
                               HistoryCommandController* controller);

    void setNewColor(const QColor& color) { newColor = color; }
    void setTemperature(int value) { temperature = value; }

    QString displayText() const override;
    QVariant value() const override;

private:
    std::optional<QColor> newColor;
    std::optional<int> temperature;
};

} // namespace ui::history
