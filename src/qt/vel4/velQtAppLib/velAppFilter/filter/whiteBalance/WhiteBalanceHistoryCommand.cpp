/*
 * Builds the history entry of a white-balance edit. The constructor gives the base command both
 * states and a translated name; the optional temperature and colour are set afterwards and decide
 * what displayText and value return.
 */
#include "filter/whiteBalance/WhiteBalanceHistoryCommand.h"

#include <QCoreApplication>

namespace ui::history {

WhiteBalanceHistoryCommand::WhiteBalanceHistoryCommand(int commandId, const Orv::Dictionary& afterState,
                                                       const Orv::Dictionary& beforeState,
                                                       std::weak_ptr<IVelCorrectionController> correctionController,
                                                       HistoryCommandController* controller)
    : HistoryCommandBase(static_cast<CommandID>(commandId), controller, std::move(correctionController), afterState,
                         beforeState, QCoreApplication::translate("DynamicFilterName", "White Balance [Tamber]"),
                         QString(), false)
{
    // The translated filter name is looked up again in a second context; translate returns its
    // input when it finds no entry.
    text = QCoreApplication::translate("VelCorrectionController", text.toUtf8().constData());
}

QString WhiteBalanceHistoryCommand::displayText() const
{
    const QString base = HistoryCommandBase::displayText();
    // The optional is tested, not the number, so a temperature of 0 would still be shown.
    if (!temperature)
        return base;
    return QStringLiteral("%1 %2").arg(base).arg(*temperature);
}

QVariant WhiteBalanceHistoryCommand::value() const
{
    if (newColor)
        return *newColor;
    return {};
}

} // namespace ui::history
