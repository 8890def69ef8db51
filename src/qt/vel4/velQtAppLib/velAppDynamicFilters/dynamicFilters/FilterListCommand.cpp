/*
 * Supplies the two texts of a history entry for a change of the filter stack. The constructor
 * fixes the entry's text and the second name according to the command id, and value() later builds
 * the action word from the same id, adding the second name where one is needed.
 */
#include "dynamicFilters/FilterListCommand.h"

#include <QCoreApplication>
#include <utility>

namespace ui::history {

namespace {

QString translated(const char* word)
{
    // Words are looked up under the context of HistoryModel, not of this class; a word without a
    // translation comes back unchanged.
    return QCoreApplication::translate("ui::history::HistoryModel", word);
}

} // namespace

FilterListCommand::FilterListCommand(CommandID id, const QString& givenText, HistoryCommandController* controller,
                                     std::weak_ptr<IVelCorrectionController> correctionController,
                                     const Orv::Dictionary& afterState, const Orv::Dictionary& beforeState,
                                     const QString& extra)
    : HistoryCommandBase(id, controller, std::move(correctionController), afterState, beforeState, {}, {}, false),
      extraText(extra)
{
    // The given text stands even when empty: no default of the category.
    text = givenText;
    // A replacing preset is listed under the second name: given "A" and extra "B", the text
    // becomes "Preset B" and value() says "replaced A".
    if (id == HistoryCommandController::DYNAMIC_FILTER_PRESET_REPLACED) {
        std::swap(text, extraText);
        text = translated("Preset") + QLatin1Char(' ') + text;
    } else if (id == HistoryCommandController::DYNAMIC_FILTER_PRESET_ADD) {
        text = translated("Preset") + QLatin1Char(' ') + text;
    }
}

FilterListCommand::~FilterListCommand() = default;

QVariant FilterListCommand::value() const
{
    // Translated at each call, so the word follows the translators installed then, unlike the
    // "Preset" prefix, which is fixed at construction.
    switch (id()) {
    case HistoryCommandController::DYNAMIC_FILTER_ADD:
    case HistoryCommandController::DYNAMIC_FILTER_TOGGLE:
    case HistoryCommandController::DYNAMIC_FILTER_PRESET_ADD:
        return translated("added");
    case HistoryCommandController::DYNAMIC_FILTER_REMOVE:
        return translated("removed");
    case HistoryCommandController::DYNAMIC_FILTER_MOVE:
        return translated("moved");
    case HistoryCommandController::DYNAMIC_FILTER_REPLACE:
    case HistoryCommandController::DYNAMIC_FILTER_PRESET_REPLACED:
        return QString(translated("replaced") + QLatin1Char(' ') + extraText);
    case HistoryCommandController::DYNAMIC_FILTER_UPDATED:
        return QString(translated("updated by preset") + QLatin1Char(' ') + extraText);
    default:
        return QString();
    }
}

} // namespace ui::history
