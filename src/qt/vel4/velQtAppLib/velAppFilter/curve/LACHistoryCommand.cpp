/*
 * Builds the translated undo text of a levels-and-curves gesture from two string tables indexed by
 * action and by channel, and leaves the stored states and the rest of the command to
 * HistoryCommandBase.
 */
#include "curve/LACHistoryCommand.h"

#include <QCoreApplication>
#include <iterator>

namespace ui::history {

namespace {

// Indexed by the Action enum, so both must keep the same order. The macro only marks the strings
// for translation; the lookup happens in actionText.
constexpr const char* kActionTexts[] = {
    QT_TRANSLATE_NOOP("LACHistoryCommand", "Add point for"),
    QT_TRANSLATE_NOOP("LACHistoryCommand", "Move point for"),
    QT_TRANSLATE_NOOP("LACHistoryCommand", "Delete point for"),
    QT_TRANSLATE_NOOP("LACHistoryCommand", "Adjust Highlights/Shadows"),
    QT_TRANSLATE_NOOP("LACHistoryCommand", "Reset curve(s) all"),
    QT_TRANSLATE_NOOP("LACHistoryCommand", "Reset point for"),
};

// Indexed by channel number. The strings belong to another translation context than the action
// texts, and channelName must look them up in that one.
constexpr const char* kChannelNames[] = {
    QT_TRANSLATE_NOOP("ui::common::UICommon", "Red"),  QT_TRANSLATE_NOOP("ui::common::UICommon", "Green"),
    QT_TRANSLATE_NOOP("ui::common::UICommon", "Blue"), QT_TRANSLATE_NOOP("ui::common::UICommon", "RGB"),
    QT_TRANSLATE_NOOP("ui::common::UICommon", "Luminocity"),
};

QString channelName(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(std::size(kChannelNames)))
        return {};
    return QCoreApplication::translate("ui::common::UICommon", kChannelNames[channel]);
}

} // namespace

LACHistoryCommand::LACHistoryCommand(CommandID id, int action, const Orv::Dictionary& afterState,
                                     const Orv::Dictionary& beforeState, int channel,
                                     std::weak_ptr<IVelCorrectionController> correctionController,
                                     HistoryCommandController* controller, const QString& category)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, category, QString(),
                         false)
{
    text = actionText(action, channel);
}

LACHistoryCommand::~LACHistoryCommand() = default;

// Action 1 on channel 2 gives "Move point for curve Blue" when untranslated. An unknown channel
// leaves the name empty but keeps the rest.
QString LACHistoryCommand::actionText(int action, int channel)
{
    if (action < 0 || action >= static_cast<int>(std::size(kActionTexts)))
        return {};
    const QString text = QCoreApplication::translate("LACHistoryCommand", kActionTexts[action]);
    // Resetting everything concerns no single channel, so the text ends here.
    if (action == ResetAll)
        return text;
    return text + QStringLiteral(" %1 %2")
                      .arg(QCoreApplication::translate("LACHistoryCommand", "curve"), channelName(channel));
}

} // namespace ui::history
