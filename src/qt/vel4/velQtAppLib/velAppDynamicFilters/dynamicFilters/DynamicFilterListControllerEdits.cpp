// Parameter edits of the stacked filters, their opacity and the preview tooltip.
#include "dynamicFilters/DynamicFilterListController.h"

#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/DynamicFilterParameterCommand.h"
#include "image/PreviewTooltipController.h"
#include "interfaces/IVelCorrectionController.h"

#include <spdlog/spdlog.h>

namespace ui::filter {

namespace {
// Carries a parameter edit from the start of a gesture to at most one undo step, and reads and
// writes the opacity of a filter. Starting an edit puts a snapshot of the corrections into
// pendingCommand, value changes refresh it, and storing or flushing moves it into the history
// unless it changes nothing. At most one edit is pending at a time. owedStores keeps a late store
// of an already flushed edit from recording the edit that followed it.
const QString kOpacityName = QStringLiteral("baseFill");
}

void DynamicFilterListController::createDynamicFilterParameterHistoryCommand(int filterIndex, const QString& units,
                                                                            const QString& modelName,
                                                                            CommandID commandId)
{
    // Has to come first: assigning pendingCommand below would destroy an unrecorded earlier edit,
    // and the snapshot must not be taken before that edit is settled.
    flushHistoryCommand();
    if (const auto controller = correction.lock())
        controller->setDynamicFilterEnabled(filterIndex, true, false);
    // Read after the filter is switched on, so undoing the edit returns to a state where the
    // filter is still on. The command gets this snapshot twice, and later changes replace one
    // through setDictionary.
    const Orv::Dictionary state = getCurrentCorrections();
    owedStores.editBegun();
    pendingCommand = std::make_unique<ui::history::DynamicFilterParameterCommand>(
        getFilterName(filterIndex), modelName, units, state, state, correction, history.get(), commandId, QVariant());
}

void DynamicFilterListController::setDynamicFilterValue(int filterIndex, int sectionIndex, int elemIdx,
                                                        const QVariant& value)
{
    // The value is written before getCurrentCorrections() runs, otherwise the pending command
    // would record the state without it.
    setFilterValue(filterIndex, sectionIndex, elemIdx, value);
    setActiveFilterIndex(filterIndex);
    if (pendingCommand) {
        pendingCommand->setDictionary(getCurrentCorrections());
        pendingCommand->setValue(value);
    }
    if (const auto controller = correction.lock())
        controller->updateEngineParameters(nullptr);
}

// Sign extension turns -1 into 18446744073709551615, so a negative index can't alias a real
// section or element. A row without a filter is ignored.
void DynamicFilterListController::setFilterValue(int filterIndex, int sectionIndex, int elemIdx,
                                                 const QVariant& value)
{
    // Negative indexes are out of range, like indexes past the end.
    if (const auto filter = model.filterModel(filterIndex))
        filter->setValue(static_cast<std::uint64_t>(static_cast<std::int64_t>(sectionIndex)),
                         static_cast<std::uint64_t>(static_cast<std::int64_t>(elemIdx)), value);
}

void DynamicFilterListController::setHistoryCommandValue(const QVariant& value)
{
    // Changes the value alone; updateHistoryCommand also reads the corrections again.
    if (pendingCommand)
        pendingCommand->setValue(value);
}

void DynamicFilterListController::updateHistoryCommand(const QVariant& value)
{
    if (!pendingCommand)
        return;
    pendingCommand->setDictionary(getCurrentCorrections());
    pendingCommand->setValue(value);
}

void DynamicFilterListController::storeHistoryCommand(bool forceStore)
{
    // Asked before pendingCommand is touched. If edit A was flushed because edit B began, A's late
    // store ends here and B stays pending.
    if (owedStores.passOver())
        return;
    if (!pendingCommand) {
        spdlog::critical("Imposible to store empty command!");
        return;
    }
    // A null history gives a null current command and so returns below, which means pushCommand is
    // reached only with a history.
    const auto* current =
        dynamic_cast<const ui::history::HistoryCommandBase*>(history ? history->getCurrentCommand() : nullptr);
    if (!current || !current->differsFrom(*pendingCommand)) {
        // Kept pending, its store already in.
        owedStores.pendingStoreCame();
        return;
    }
    // Taken out of the member first, so nothing is pending while the history runs the push. An
    // edit that ends where it began is destroyed here without a step, unless forceStore is set;
    // release() hands the pushed one to the history.
    auto command = std::move(pendingCommand);
    if (forceStore || command->changesState())
        history->pushCommand(command.release());
}

void DynamicFilterListController::dropHistoryCommand()
{
    // Forgets the recording only; values already written to the filter are not put back here.
    pendingCommand.reset();
}

void DynamicFilterListController::flushHistoryCommand()
{
    if (!pendingCommand)
        return;
    // Unlike storeHistoryCommand, this gives up the pending edit in every case, even when it turns
    // out not to be a step.
    auto command = std::move(pendingCommand);
    // Noted whether or not the command is pushed, because the control's own store is still to come
    // either way.
    owedStores.recordedEarly();
    const auto* current =
        dynamic_cast<const ui::history::HistoryCommandBase*>(history ? history->getCurrentCommand() : nullptr);
    if (current && current->differsFrom(*command) && command->changesState())
        history->pushCommand(command.release());
}

double DynamicFilterListController::getFilterOpacity(int row) const
{
    const auto filter = model.filterModel(row);
    if (!filter)
        return 1.0;
    // The engine values are nested: the engine key leads to the parameters, which hold the
    // opacity. A filter without that entry counts as opaque.
    const Orv::Value opacity = filter->getEngineValues(true, true)
                                   .GetValueForKey(filter->basicInfo().engineKey.toStdString())
                                   .AsDictionary()
                                   .GetValueForKey(kOpacityName.toStdString());
    return opacity.IsValid() ? opacity.AsDouble() : 1.0;
}

void DynamicFilterListController::setActiveFilterOpacity(double value)
{
    if (uniqueMode || activeRow < 0)
        return;
    dynamicActiveFilterHelper::setFilterSliderValue(*this, kOpacityName, static_cast<float>(value));
}

void DynamicFilterListController::updateOpacityForLocalAdjustments()
{
    updateOpacityForLocalAdjustments(true);
}

// The comparison is exact, so partial opacity is left alone: with flag set, 0.0 becomes 100 on the
// slider while 0.3 stays 0.3.
void DynamicFilterListController::updateOpacityForLocalAdjustments(bool flag)
{
    if (uniqueMode || activeRow < 0)
        return;
    // Compared in engine units, written in the slider's own.
    if (getFilterOpacity(activeRow) == (flag ? 0.0 : 1.0))
        dynamicActiveFilterHelper::setFilterSliderValue(*this, kOpacityName,
                                                        flag ? static_cast<float>(kOpacitySliderScale) : 0.0f);
}

void DynamicFilterListController::sendPreviewTooltip(const QString& text)
{
    if (!previewTooltip)
        return;
    if (text.isEmpty())
        previewTooltip->hideTooltip();
    else
        previewTooltip->showTooltip(text);
}

} // namespace ui::filter
