/*
 * Builds the text and value that the history list shows for one HSL edit. The constructor hands
 * the states to the base class and then settles the text; the two setters replace the after state
 * of an existing command, so that it can take in a later edit while its before state stays.
 */
#include "filter/hsl/HSLHistoryCommand.h"

#include <QCoreApplication>
#include <cmath>

namespace ui::history {

HSLHistoryCommand::HSLHistoryCommand(int commandId, const Orv::Dictionary& afterState,
                                     const Orv::Dictionary& beforeState,
                                     std::weak_ptr<IVelCorrectionController> correctionController,
                                     HistoryCommandController* controller, const QString& value_,
                                     const QString& text_, const QString& name_, double number)
    : HistoryCommandBase(static_cast<CommandID>(commandId), controller, std::move(correctionController), afterState,
                         beforeState, QString(), QString(), false),
      channelValue(value_), name(name_)
{
    // A given text wins, even when a name is given too.
    if (!text_.isEmpty())
        text = text_;
    // A reset names no slider: it keeps the action text of its id.
    else if (!name.isEmpty() || text.isEmpty())
        text = valueText(number);
}

QString HSLHistoryCommand::valueText(double number) const
{
    // Halves round away from zero, so 12.5 shows as 13 and -12.5 as -13.
    return QCoreApplication::translate("ui::HSLController", "%1 %2 for channel")
        .arg(name)
        .arg(static_cast<long>(std::lround(number)));
}

void HSLHistoryCommand::setAfter(const Orv::Dictionary& after, const QString& value_)
{
    afterState = after;
    channelValue = value_;
}

// Leaves channelValue alone, whereas setAfter replaces it and leaves the text.
void HSLHistoryCommand::setAfterValue(const Orv::Dictionary& after, double number)
{
    afterState = after;
    text = valueText(number);
}

} // namespace ui::history
