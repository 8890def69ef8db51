/*
 * Derives the command's value from the enumerator's own name: the stored type is turned into its
 * key, such as "New", and that key is translated.
 */
#include "corrections/UMaskModeHistoryCommand.h"

#include <QCoreApplication>
#include <QMetaEnum>

namespace ui::history {

UMaskModeHistoryCommand::UMaskModeHistoryCommand(CommandID id, HistoryCommandController* controller,
                                                 const std::weak_ptr<VelCorrectionController>& correctionController,
                                                 const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                                                 VelCorrectionController::LocalAdjustmentsType type)
    : HistoryCommandBase(id, controller, correctionController, afterState, beforeState, QString(), QString(), true),
      type(type)
{
}

QVariant UMaskModeHistoryCommand::value() const
{
    const QMetaObject& meta = VelCorrectionController::staticMetaObject;
    // The enumeration is found by its name as a string, so renaming it still compiles and shows
    // only at run time.
    const QMetaEnum types = meta.enumerator(meta.indexOfEnumerator("LocalAdjustmentsType"));
    return QCoreApplication::translate("VelCorrectionController", types.valueToKey(type));
}

} // namespace ui::history
