// The correction controller's share of the dynamic filters: list values and
// drop-down presets with their previews, texture choices, and the reset of
// one filter.
#include "corrections/VelCorrectionController.h"

#include "controlPoint/LocalAdjustment.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/DynamicFilterParameterCommand.h"
#include "history/HistoryCommands.h"

#include <orvengine/Catalogue.h>

#include <QDebug>
#include <set>

using ui::history::DynamicFilterParameterCommand;
using ui::history::IHistoryCommand;

// Sets one value of a filter and either previews it or records it. A temporary call only refreshes
// the engine. A final call goes through commit, which supplies the corrections before and after to
// the command.
void VelCorrectionController::setDynamicFilterListValue(const QString& filterName, const QString& filterUIName,
                                                        int filterIndex, int sectionIndex, int elemIdx,
                                                        const QVariant& value, bool temporary)
{
    // Must run before the filter is enabled or changed, while the corrections are still those from
    // before the edit. As it fills only an empty cache, several previews followed by a final value
    // go back to the state before the first preview.
    cacheCorrectionsIfEmpty();
    enableDynamicFilterIfDisabled(filterIndex, true);
    dynamicFilterList->setDynamicFilterValue(filterIndex, sectionIndex, elemIdx, value);
    if (temporary) {
        updateEngineParameters(nullptr);
        return;
    }
    const QString text = filterUIName.isEmpty() ? filterName : filterUIName;
    commit([&](const Orv::Dictionary& after, const Orv::Dictionary& before) -> IHistoryCommand* {
        return new DynamicFilterParameterCommand(filterName, text, QString(), after, before, weak_from_this(),
                                                 history.get(), CommandID::FILTER_PARAM, value);
    });
}

// Applies a named preset to one property of a filter, with the same split into preview and commit
// as setDynamicFilterListValue.
void VelCorrectionController::setDynamicFilterDropdownPreset(int filterIndex, const QString& propertyName,
                                                             const QString& presetName, bool temporary)
{
    ui::dynamicFilter::FilterModel* filter = dynamicFilterList->getFilterModel(filterIndex);
    if (!filter) {
        qWarning() << "No filter model";
        return;
    }
    Orv::Dictionary parameters;
    // Both lookups come before the corrections are cached or the filter is enabled, so an unknown
    // filter or preset leaves everything untouched.
    if (!Orv::VelGetPresetParameters(dynamicFilterKey, filter->basicInfo().engineKey.toStdString(),
                                     propertyName.toStdString(), presetName.toStdString(), parameters)) {
        qWarning() << "No preset parameters";
        return;
    }
    cacheCorrectionsIfEmpty();
    enableDynamicFilterIfDisabled(filterIndex, true);
    // The property's own entry is set to the preset name next to the parameters the preset brings,
    // so the filter receives the choice together with its values.
    parameters.SetValueForKey(propertyName.toStdString(), Orv::Value(presetName.toStdString()));
    filter->setEngineValues(parameters);
    if (temporary) {
        updateEngineParameters(nullptr);
        return;
    }
    const QString category = filter->basicInfo().name;
    commit([&](const Orv::Dictionary& after, const Orv::Dictionary& before) -> IHistoryCommand* {
        return new DynamicFilterParameterCommand(category, QString(), QString(), after, before, weak_from_this(),
                                                 history.get(), CommandID::FILTER_PARAM, presetName);
    });
}

// Has no preview form: it takes its own states before and after instead of using the cache and
// commit, and compares them to decide whether there is a step to record.
void VelCorrectionController::setDynamicFilterTextureSelectorValue(const QString& filterName, const QString& groupName,
                                                                   const QString& dropdownName,
                                                                   const QString& modelName, int filterIndex,
                                                                   int sectionIndex, int elemIdx,
                                                                   const QVariant& value, const QString& uiValue)
{
    enableDynamicFilterIfDisabled(filterIndex, false);
    const Orv::Dictionary before = currentDisplayCorrections();
    dynamicFilterList->setDynamicFilterValue(filterIndex, sectionIndex, elemIdx, value);
    // An empty group name means the texture has no presets to look up. A lookup that fails is not
    // an error either: the chosen value stays and only the preset parameters are left out.
    if (!groupName.isEmpty()) {
        Orv::Dictionary parameters;
        if (Orv::VelGetPresetParameters(dynamicFilterKey, groupName.toStdString(), modelName.toStdString(),
                                        uiValue.toStdString(), parameters)) {
            parameters.SetValueForKey(modelName.toStdString(), Orv::Value(uiValue.toStdString()));
            if (ui::dynamicFilter::FilterModel* filter = dynamicFilterList->getFilterModel(filterIndex))
                filter->setEngineValues(parameters);
            updateEngineParameters(nullptr);
        }
    }
    // A tap that changed nothing (the texture already chosen, its presets in
    // force) is no step of its own.
    const Orv::Dictionary after = currentDisplayCorrections();
    if (after == before)
        return;
    history->pushCommand(new ui::history::TextureSelectorCommand(filterName, modelName, after, before,
                                                                 weak_from_this(), history.get(), uiValue,
                                                                 dropdownName, CommandID::FILTER_PARAM));
}

// Resets one filter and records it as a single step. What the reset must not lose, namely the
// enabled switch, the active row and, where asked, the opacity, is read first and put back
// afterwards.
void VelCorrectionController::resetDynamicFilter(int filterIndex, bool keepLocalAdjustments)
{
    namespace helper = ui::filter::dynamicActiveFilterHelper;
    const Orv::Dictionary before = currentDisplayCorrections();
    const bool withLocalAdjustments =
        dynamicFilterList->isFilterHaveItemWithUiType(filterIndex, QStringLiteral("ControlPoints"));
    const bool enabled = dynamicFilterList->isFilterEnabled(filterIndex);
    // The filter's own adjustments, known before the reset forgets them.
    std::set<int> owned;
    if (const ui::dynamicFilter::FilterModel* filter = dynamicFilterList->getFilterModel(filterIndex))
        owned = filter->getLocalAdjustments(laType == New);
    // Only a filter that has a ControlPoints item and is to keep its adjustments comes here. All
    // others take the second branch, also when keepLocalAdjustments is set.
    if (withLocalAdjustments && keepLocalAdjustments) {
        // The opacity kept is the reset filter's own, also when another one is active.
        const int active = dynamicFilterList->activeFilterIndex();
        // The slider helpers are given no filter index, so the filter has to be the active one
        // both when the opacity is read and when it is written back. The former active row is
        // restored after that.
        dynamicFilterList->setActiveFilterIndex(filterIndex);
        const float opacity = helper::getFilterSliderValue(*dynamicFilterList, QStringLiteral("baseFill"));
        dynamicFilterList->resetFilter(filterIndex, true);
        // Has to follow the reset, which would otherwise overwrite the value that was kept.
        helper::setFilterSliderValue(*dynamicFilterList, QStringLiteral("baseFill"), opacity);
        dynamicFilterList->setActiveFilterIndex(active);
        dynamicFilterList->setFilterEnabled(filterIndex, enabled);
    } else {
        dynamicFilterList->resetFilter(filterIndex, keepLocalAdjustments);
        dynamicFilterList->setFilterEnabled(filterIndex, enabled);
        // Through the interface every local-adjustments controller has: only
        // the adjustments the filter owns go, whatever the controller's kind.
        LocalAdjustmentsController* active = localAdjustmentsController();
        if (!keepLocalAdjustments && active && !owned.empty()) {
            // Picks the adjustments that exist and that the filter owned before the reset. With
            // owned 3 and 5 and existing 3 and 7, only 3 is removed. An empty result skips the
            // call.
            const auto ids = active->getLocalAdjustmentIds(
                [&owned](const ui::controlPoint::LocalAdjustment& adjustment) { return owned.count(adjustment.id) > 0; });
            if (!ids.empty())
                active->removeLocalAdjustments(ids);
        }
    }
    // The wording depends on whether the filter can have local adjustments at all, and only then
    // on whether they were kept.
    const QString text = !withLocalAdjustments ? tr("Reset filter")
                         : keepLocalAdjustments ? tr("Reset filter (keep Local adjustments)")
                                                : tr("Reset filter (delete Local adjustments)");
    history->pushCommand(new ui::history::HistoryCommandBase(CommandID::FILTER_RESET, history.get(), weak_from_this(),
                                                             currentDisplayCorrections(), before,
                                                             dynamicFilterList->getFilterName(filterIndex), text,
                                                             false));
}

// Only schedules the level. The change to the stack and its history step are made in
// randomizeStack.
void VelCorrectionController::randomize(int level)
{
    randomizeCall.schedule(level);
}

// The state is taken before the filters change, so the whole variation is one step to undo. The
// level is cast without a check, so it must be a value of the Level enumeration.
void VelCorrectionController::randomizeStack(std::int32_t level)
{
    const Orv::Dictionary before = currentDisplayCorrections();
    dynamicFilterList->randomize(static_cast<ui::dynamicFilter::random::Level>(level));
    history->pushCommand(new ui::history::HistoryCommandBase(CommandID::VARY, history.get(), weak_from_this(),
                                                             currentDisplayCorrections(), before, QString(),
                                                             QString(), false));
}
