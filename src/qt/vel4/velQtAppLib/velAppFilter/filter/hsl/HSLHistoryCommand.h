#pragma once

#include "history/HistoryCommandBase.h"

namespace ui::history {

// An edit of the HSL editor; the history list shows the channel's colour
// (or "All") beside the text.
class HSLHistoryCommand : public HistoryCommandBase {
public:
    // An empty text is made from the slider's name and the number.
    HSLHistoryCommand(int commandId, const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                      std::weak_ptr<IVelCorrectionController> correctionController,
                      HistoryCommandController* controller, const QString& value, const QString& text,
                      const QString& name, double number);

    void setAfter(const Orv::Dictionary& afterState, const QString& value);
    // The text follows the new number.
    void setAfterValue(const Orv::Dictionary& afterState, double number);

    QVariant value() const override { return channelValue; }

private:
    QString valueText(double number) const;

    QString channelValue;
    QString name;
};

} // namespace ui::history
