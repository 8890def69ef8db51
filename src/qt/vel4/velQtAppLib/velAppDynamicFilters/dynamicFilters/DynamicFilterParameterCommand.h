#pragma once

#include "history/HistoryCommandBase.h"

namespace ui::history {

// One edit of a stacked filter's parameter. Beside its text the history list
// shows the edit's last value, written by rules keyed on the parameter's name
// and the command id, followed by the units.
class DynamicFilterParameterCommand : public HistoryCommandBase {
public:
    DynamicFilterParameterCommand(const QString& category, const QString& modelName, const QString& units,
                                  const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                                  std::weak_ptr<IVelCorrectionController> correctionController,
                                  HistoryCommandController* controller, CommandID id, const QVariant& value);
    ~DynamicFilterParameterCommand() override;

    void setValue(const QVariant& value) override;
    QVariant value() const override;

    // A text with its first bracketed part translated in place (a blank
    // after the bracket when more follows), or translated whole; a
    // developer-only text is hidden. Anything but a text is returned as it is.
    static QVariant valueToString(const QVariant& value);

private:
    // The value text the command id alone decides.
    QString textById(bool& converted) const;

    QString units;
    QVariant newValue;
    QString modelName;
};

} // namespace ui::history
