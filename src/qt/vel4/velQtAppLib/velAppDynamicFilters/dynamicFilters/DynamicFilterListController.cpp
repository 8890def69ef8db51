/*
 * Manages the stack of filters a user builds up: adding, replacing, removing, moving, toggling and
 * resetting them while keeping one row active. A typical change first builds the new filter model,
 * then opens a history scope with the corrections as they were, alters the stack and announces the
 * result by signals. In unique mode each filter is switched on or off and the last one cannot be
 * removed; otherwise filters can repeat up to a limit. Active row, unique id and model pointer are
 * kept together so that listeners hear only of real changes.
 */
#include "dynamicFilters/DynamicFilterListController.h"

#include "dynamicFilters/DynamicFilterParameterCommand.h"
#include "dynamicFilters/FilterListCommand.h"
#include "dynamicFilters/HistoryCommandScope.h"
#include "filter/StackLimit.h"
#include "image/PreviewTooltipController.h"
#include "interfaces/IVelCorrectionController.h"
#include "preset/FiltersDBController.h"

#include "ValueToJson.h"

#include <velControls/PopupController.h>

#include <QDateTime>
#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <spdlog/spdlog.h>

namespace ui::filter {

namespace {

// Engine key of the filter that fills an empty stack in unique mode.
constexpr const char* kDefaultFilter = "FerrikGlobalAdjustments";

// Milliseconds since the epoch are far below 2^53, so a double holds them exactly.
double nowMs()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

// The model gets a copy of hc and only history takes it by move. This relies on model being
// declared before history, since members are initialised in the order of their declaration.
DynamicFilterListController::DynamicFilterListController(
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
    std::shared_ptr<ui::preset::FiltersDBController> filters, std::shared_ptr<ui::history::HistoryCommandController> hc,
    QPointer<ui::image::ZoomUIController> zoom, QPointer<ui::image::NavigatorUIController> navigator,
    bool uniqueFilterMode)
    : filtersDB(std::move(filters)), model(std::move(engine), hc, std::move(zoom), std::move(navigator)),
      history(std::move(hc)), uniqueMode(uniqueFilterMode)
{
    if (uniqueMode)
        previewTooltip = std::make_shared<ui::image::PreviewTooltipController>();
    // The queued connection delays the second signal until control is back in the event loop, so
    // its listeners see the finished change and not a half-updated stack.
    connect(this, &DynamicFilterListController::queueThumbnailsUpdateAtTime, this,
            &DynamicFilterListController::thumbnailsUpdateQueuedAtTime, Qt::QueuedConnection);
    // Runs before the history steps, so a pending command is dealt with first.
    if (history)
        connect(history.get(), &ui::history::HistoryCommandController::aboutToStep, this,
                &DynamicFilterListController::flushHistoryCommand);
}

DynamicFilterListController::~DynamicFilterListController() = default;

void DynamicFilterListController::setCorrectionController(const std::weak_ptr<IVelCorrectionController>& controller)
{
    correction = controller;
    model.setCorrectionController(controller);
}

void DynamicFilterListController::registerQMLProperties(QQmlEngine* engine, const QString& prefix)
{
    // QML does not take ownership of context properties, so this controller and its model must
    // outlive their use in the engine.
    engine->rootContext()->setContextProperty(prefix + QStringLiteral("ListController"), this);
    engine->rootContext()->setContextProperty(prefix + QStringLiteral("Model"), &model);
    if (previewTooltip)
        previewTooltip->registerQMLProperties(engine, QStringLiteral("PreviewTooltipController"));
}

// Empty when no row is active.
QString DynamicFilterListController::activeFilterEngineKey() const
{
    const auto filter = model.filterModel(activeRow);
    return filter ? filter->basicInfo().engineKey : QString();
}

void DynamicFilterListController::setActiveFilterModel(QAbstractListModel* value)
{
    if (activeModel == value)
        return;
    // The pointer is stored before the signal, so a listener that reads it back gets the new
    // model.
    activeModel = value;
    Q_EMIT activeFilterModelChanged();
}

Orv::Dictionary DynamicFilterListController::getCurrentCorrections() const
{
    const auto controller = correction.lock();
    if (!controller)
        return {};
    CorrectionsRequest request = CorrectionsRequest::display();
    return static_cast<IVelCorrectionController&>(*controller).getCorrections(request, {}, false);
}

std::function<void(const Orv::Dictionary&)>
DynamicFilterListController::recorder(const CommandID& id, const QString& text, const QString& extraText)
{
    // The id and both texts are captured by reference and read when the function runs, as are the
    // corrections that form the after state. Callers must pass named variables declared before the
    // scope that holds the function; a temporary would dangle. In return a caller may still change
    // them while the scope is open, as replaceFilterPresetValue does.
    return [this, &id, &text, &extraText](const Orv::Dictionary& before) {
        if (!history)
            return;
        history->pushCommand(new ui::history::FilterListCommand(id, text, history.get(), correction,
                                                                getCurrentCorrections(), before, extraText));
    };
}

// Values of the preset that carries the filter's own name. Errors in looking it up or converting
// it end here as an empty dictionary.
Orv::Dictionary DynamicFilterListController::defaultPresetValues(const BasicInfo& info) const
{
    if (!filtersDB)
        return {};
    try {
        const auto parameters = filtersDB->presetParameters(info.engineKey, filtersDB->filterNameById(info.id));
        // No such preset: the filter keeps its defaults.
        return vel::valueFromJsonNode(parameters).AsDictionary();
    } catch (const std::exception& error) {
        qWarning() << "No default preset values for" << info.engineKey << ":" << error.what();
        return {};
    }
}

// The row is clamped to -1 up to the last row: with three filters 5 becomes 2, and with none any
// row becomes -1, which means nothing is active.
void DynamicFilterListController::updateActiveFilter(int row, bool queueThumbnails)
{
    const int n = model.rowCount();
    row = std::clamp(row, -1, n - 1);
    const auto filter = model.filterModel(row);
    const std::uint64_t uniqueId = filter ? filter->uniqueId() : 0;
    // Comparing the row alone is not enough: after a removal or a replacement the same row number
    // can hold another filter, which has to be announced.
    if (row == activeRow && uniqueId == activeUniqueId && activeModel == filter.get())
        return;
    activeRow = row;
    activeUniqueId = uniqueId;
    Q_EMIT activeFilterIndexChanged();
    setActiveFilterModel(filter.get());
    if (queueThumbnails)
        Q_EMIT queueThumbnailsUpdateAtTime(nowMs());
}

// Adds to the plain update a queued thumbnail refresh and the announcement of the engine key.
void DynamicFilterListController::setActiveFilterIndex(int index)
{
    updateActiveFilter(index, true);
    updateActiveFilterEngineKey(activeFilterEngineKey());
}

void DynamicFilterListController::setActiveFilterAndSectionIndex(int filterIndex, int sectionIndex)
{
    setActiveFilterIndex(filterIndex);
    activeSection = sectionIndex;
}

void DynamicFilterListController::updateActiveFilterEngineKey(const QString& key)
{
    // Going from one filter to another with the same engine key sends no signal.
    if (key == engineKeyCache)
        return;
    engineKeyCache = key;
    Q_EMIT activeFilterEngineKeyChanged();
}

// Call this after a change of the row count. In unique mode going from two filters to one blocks
// removal, and going back to two releases it.
void DynamicFilterListController::updateRemoveFilterBlocked()
{
    const bool blocked = uniqueMode && model.rowCount() == 1;
    if (blocked == removeBlocked)
        return;
    removeBlocked = blocked;
    Q_EMIT removeFilterBlockedChanged();
}

// Opens no history scope itself: addFilterPresetValue has one open around this call, while
// addDefaultFilterIfEmpty records its own command afterwards.
void DynamicFilterListController::appendFilter(const BasicInfo& info,
                                               std::shared_ptr<dynamicFilter::FilterModel> filter)
{
    model.insertFilter(model.rowCount(), info, std::move(filter));
    const int row = model.rowCount() - 1;
    updateRemoveFilterBlocked();
    Q_EMIT filterAdded(row);
    updateActiveFilter(row, false);
    Q_EMIT filterRecentlyUsed(static_cast<int>(info.index));
    Q_EMIT selectedFiltersChanged({{static_cast<size_t>(info.index), true}});
}

void DynamicFilterListController::addFilterPresetValue(const BasicInfo& info, const Orv::Dictionary& values,
                                                       const QString& presetName)
{
    if (model.rowCount() >= kMaxFilters) {
        qDebug().nospace() << "Can not be added more than " << kMaxFilters << " dynamic filters!";
        showMaxFiltersWarning();
        return;
    }
    // Built before the history scope opens, so a filter that cannot be created leaves neither a
    // change nor a history entry.
    auto filter = model.createFilterModel(info, values);
    if (!filter)
        return;
    const CommandID id = presetName.isEmpty() ? CommandID::DYNAMIC_FILTER_ADD : CommandID::DYNAMIC_FILTER_PRESET_ADD;
    const QString text = presetName.isEmpty() ? info.name : presetName;
    // A named variable although it stays empty, because the recorder keeps a reference to it.
    const QString extra;
    // The corrections are taken before the stack changes and serve as the before state of the
    // command.
    HistoryCommandScope scope(this, getCurrentCorrections(), recorder(id, text, extra));
    appendFilter(info, std::move(filter));
}

void DynamicFilterListController::addFilter(const BasicInfo& info)
{
    addFilterPresetValue(info, defaultPresetValues(info), {});
}

void DynamicFilterListController::addFilterByEngineKey(const std::string& engineKey)
{
    // Without a filter database the key counts as unknown, and the same error is logged.
    const auto info = filtersDB ? filtersDB->findBasicInfo(QString::fromStdString(engineKey)) : std::nullopt;
    if (!info) {
        spdlog::error("Bad engineKey for ColorLumoFilter provided: {}", engineKey);
        return;
    }
    addFilter(*info);
}

// Differs from filterButtonClicked outside unique mode: this replaces the active filter, while the
// button adds another one.
void DynamicFilterListController::filterClicked(const BasicInfo& filterInfo)
{
    if (uniqueMode)
        toggleFilter(filterInfo);
    else
        replaceActiveFilter(filterInfo);
}

void DynamicFilterListController::filterButtonClicked(const BasicInfo& filterInfo)
{
    if (uniqueMode)
        toggleFilter(filterInfo);
    else
        addFilter(filterInfo);
}

void DynamicFilterListController::replaceActiveFilter(const BasicInfo& info)
{
    replaceFilterPresetValue(info, defaultPresetValues(info), CommandID::DYNAMIC_FILTER_REPLACE, {});
}

void DynamicFilterListController::replaceFilterPresetValue(const BasicInfo& info, const Orv::Dictionary& values,
                                                           CommandID id, const QString& presetName)
{
    // With nothing to replace, the request becomes an addition and is recorded as one.
    if (model.rowCount() == 0 || activeRow == -1) {
        addFilterPresetValue(info, values, presetName);
        return;
    }
    const int row = activeRow;
    // Replacing A by B records B with A as the extra text. With a preset P the extra text is P,
    // and the main text is changed further down to A, the name of the filter that goes.
    QString extra = presetName.isEmpty() ? getFilterName(row) : presetName;
    QString text = info.name;
    // Identifies the kind of filter in the row. If it equals the requested one, the row keeps its
    // model and just takes new values.
    const std::uint64_t replacedIndex = model.index(row, 0).data(Qt::UserRole + 3).toULongLong();
    std::shared_ptr<dynamicFilter::FilterModel> replacement;
    if (replacedIndex != info.index) {
        // Built first: a description that cannot be built changes nothing and records nothing.
        replacement = model.createFilterModel(info, values);
        if (!replacement)
            return;
    }
    HistoryCommandScope scope(this, getCurrentCorrections(), recorder(id, text, extra));
    if (replacedIndex == info.index) {
        Q_EMIT aboutToResetFilter(row, false);
        model.filterModel(row)->resetEngineValues(values);
    } else {
        if (!presetName.isEmpty()) {
            // The recorder refers to these two variables, so the changes reach the history
            // command. The name must be read before the row is replaced.
            id = CommandID::DYNAMIC_FILTER_PRESET_REPLACED;
            text = getFilterName(row);
        }
        Q_EMIT aboutToRemoveFilter(row);
        model.replaceFilter(row, info, replacement);
        Q_EMIT filterAdded(row);
        QMap<size_t, bool> selection{{static_cast<size_t>(info.index), true}};
        // The old filter is reported as deselected only if no other row holds it. With rows 4, 7,
        // 4, replacing the first by 9 reports just 9 as selected, while replacing the 7 also
        // reports 7 as deselected.
        if (!model.filterIndexes().contains(replacedIndex))
            selection.insert(static_cast<size_t>(replacedIndex), false);
        Q_EMIT selectedFiltersChanged(selection);
        // The row's model is a new one: announce it, keeping the row.
        updateActiveFilter(row, false);
    }
    Q_EMIT filterRecentlyUsed(static_cast<int>(info.index));
    Q_EMIT activeFilterReplaced();
}

void DynamicFilterListController::applyFilterPreset(const BasicInfo& info, const QString& presetName,
                                                    const QString& presetUIName)
{
    // If the preset cannot be read, the values stay empty and the filter is still put in place.
    Orv::Dictionary values;
    try {
        if (filtersDB)
            values = vel::valueFromJsonNode(filtersDB->presetParameters(info.engineKey, presetName)).AsDictionary();
    } catch (const std::exception& error) {
        qWarning() << "No preset values for" << presetName << ":" << error.what();
    }
    // The preset is looked up by its internal name, but the history shows the name meant for the
    // user.
    replaceFilterPresetValue(info, values, CommandID::DYNAMIC_FILTER_UPDATED, presetUIName);
}

void DynamicFilterListController::removeFilter(int index)
{
    if (removeBlocked || index == -1 || !model.filterModel(index))
        return;
    const CommandID id = CommandID::DYNAMIC_FILTER_REMOVE;
    const QString text = getFilterName(index);
    const QString extra;
    HistoryCommandScope scope(this, getCurrentCorrections(), recorder(id, text, extra));
    // Read before the removal, since afterwards the row is gone or belongs to the next filter.
    const std::uint64_t listIndex = model.index(index, 0).data(Qt::UserRole + 3).toULongLong();
    Q_EMIT aboutToRemoveFilter(index);
    model.removeFilters(index, 1);
    updateRemoveFilterBlocked();
    // The active filter is kept where possible. With four rows and row 2 active, removing row 0
    // makes the same filter row 1, removing row 3 changes nothing, and removing row 2 activates
    // the new last row, again 2.
    if (index == activeRow)
        setActiveFilterIndex(model.rowCount() - 1);
    else if (index < activeRow)
        setActiveFilterIndex(activeRow - 1);
    else
        setActiveFilterIndex(activeRow);
    // In a stack with repeated filters another row may still hold this one, and then it stays
    // selected.
    if (!model.filterIndexes().contains(listIndex))
        Q_EMIT selectedFiltersChanged({{static_cast<size_t>(listIndex), false}});
}

void DynamicFilterListController::moveFilter(int sourceIdx, int destIdx)
{
    const int n = model.rowCount();
    // Both indexes must name existing rows; the destination is not an insertion point past the
    // end.
    if (sourceIdx < 0 || sourceIdx >= n || destIdx < 0 || destIdx >= n) {
        spdlog::warn("moveFilter called with invalid indexes. source: {} , destination: {}", sourceIdx, destIdx);
        return;
    }
    const CommandID id = CommandID::DYNAMIC_FILTER_MOVE;
    const QString text = getFilterName(sourceIdx);
    const QString extra;
    HistoryCommandScope scope(this, getCurrentCorrections(), recorder(id, text, extra));
    model.moveFilter(sourceIdx, destIdx);
    // The moved filter becomes the active one, whichever was active before.
    setActiveFilterIndex(destIdx);
    Q_EMIT filterMoved(sourceIdx, destIdx);
}

void DynamicFilterListController::toggleFilter(const BasicInfo& info)
{
    const int row = model.rowOfFilterIndex(info);
    // The last filter in unique mode cannot be switched off, and the click is ignored.
    if (row >= 0 && removeBlocked)
        return;
    std::shared_ptr<dynamicFilter::FilterModel> filter;
    if (row < 0) {
        // Starts with empty values, unlike addFilter, which looks up the default preset. It is
        // built before the scope so that a failure records nothing.
        filter = model.createFilterModel(info, {});
        if (!filter)
            return;
    }
    const CommandID id = row < 0 ? CommandID::DYNAMIC_FILTER_ADD : CommandID::DYNAMIC_FILTER_REMOVE;
    const QString text = info.name;
    const QString extra;
    HistoryCommandScope scope(this, getCurrentCorrections(), recorder(id, text, extra));
    if (row < 0) {
        // The model decides the row, so a filter that is switched on need not land at the end.
        const int insertAt = model.insertionRow(info);
        model.insertFilter(insertAt, info, std::move(filter));
        Q_EMIT filterAdded(insertAt);
        updateRemoveFilterBlocked();
        setActiveFilterIndex(insertAt);
        Q_EMIT filterRecentlyUsed(static_cast<int>(info.index));
        Q_EMIT selectedFiltersChanged({{static_cast<size_t>(info.index), true}});
    } else {
        Q_EMIT aboutToRemoveFilter(row);
        model.removeFilters(row, 1);
        // The block is renewed right after the removal, so listeners of the following signals
        // already see the right state.
        updateRemoveFilterBlocked();
        Q_EMIT selectedFiltersChanged({{static_cast<size_t>(info.index), false}});
        // The row number stays, clamped; the model in it is announced anew.
        updateActiveFilter(activeRow, false);
    }
}

void DynamicFilterListController::reset()
{
    if (model.rowCount() == 0)
        return;
    // Collected first because the rows are gone after the removal. Repeated filters collapse into
    // one map entry.
    QMap<size_t, bool> selection;
    for (const auto index : model.filterIndexes())
        selection.insert(static_cast<size_t>(index), false);
    model.removeFilters(0, model.rowCount());
    activeModel = nullptr;
    Q_EMIT activeFilterModelChanged();
    Q_EMIT selectedFiltersChanged(selection);
}

void DynamicFilterListController::resetFilter(int row, bool keepLocalAdjustments)
{
    // Going to -1 and back makes the later call a real change, so the active model is announced
    // again although it is the same object. The row has to be remembered because the first call
    // overwrites it.
    const int remembered = activeRow;
    setActiveFilterIndex(-1);
    if (const auto filter = model.filterModel(row)) {
        Q_EMIT aboutToResetFilter(row, keepLocalAdjustments);
        filter->resetToDefault(keepLocalAdjustments);
    }
    setActiveFilterIndex(remembered);
}

void DynamicFilterListController::addDefaultFilterIfEmpty()
{
    // Outside unique mode an empty stack is allowed and stays empty.
    if (model.rowCount() != 0 || !uniqueMode || !filtersDB)
        return;
    const auto info = filtersDB->findBasicInfo(QString::fromLatin1(kDefaultFilter));
    if (!info)
        return;
    auto filter = model.createFilterModel(*info, {});
    if (!filter)
        return;
    appendFilter(*info, std::move(filter));
    // Pushed directly and after the filter is in place, so the current corrections and the name
    // already include it. The before state is left empty, as this entry is the starting point and
    // not a change.
    if (history)
        history->pushCommand(new ui::history::HistoryCommandBase(CommandID::INITIAL_STATE, history.get(), correction,
                                                                 getCurrentCorrections(), {}, {},
                                                                 getFilterName(activeRow), false));
}

void DynamicFilterListController::reloadModel()
{
    if (!filtersDB)
        return;
    // The callback uses this controller, which must still exist when the reload completes. It then
    // reports the filters in the stack as selected again.
    filtersDB->reloadModel([this] {
        QMap<size_t, bool> selection;
        for (const auto index : model.filterIndexes())
            selection.insert(static_cast<size_t>(index), true);
        Q_EMIT selectedFiltersChanged(selection);
    });
}

bool DynamicFilterListController::isFilterHaveItemWithUiType(int filterIndex, const QString& uiType) const
{
    const auto filter = model.filterModel(filterIndex);
    if (!filter)
        return false;
    // Looks at the UI type of each section row; the first match is enough.
    for (int row = 0; row < filter->rowCount(); ++row)
        if (filter->index(row, 0).data(Qt::UserRole + 1).toString() == uiType)
            return true;
    return false;
}

// Compares engine keys, not unique ids, so any instance of the filter counts.
bool DynamicFilterListController::holdsFilter(const QString& engineKey) const
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (const auto filter = model.filterModel(row); filter && filter->basicInfo().engineKey == engineKey)
            return true;
    return false;
}

dynamicFilter::FilterModel* DynamicFilterListController::getFilterModelById(std::uint64_t uniqueId) const
{
    return getFilterModel(indexOfFilterUniqueId(uniqueId));
}

std::uint64_t DynamicFilterListController::getFilterUniqueId(int row) const
{
    const auto filter = model.filterModel(row);
    // Zero stands for no filter, the same convention updateActiveFilter uses.
    return filter ? filter->uniqueId() : 0;
}

// A row outside the stack gives an empty string.
QString DynamicFilterListController::getFilterName(int row) const
{
    return model.index(row, 0).data(Qt::UserRole + 2).toString();
}

bool DynamicFilterListController::isFilterEnabled(int row) const
{
    const auto filter = model.filterModel(row);
    return filter && filter->isFilterEnabled();
}

// Returns the time that the signal carries, so the caller can recognise its own request later.
double DynamicFilterListController::queueThumbnailsUpdateNow()
{
    const double time = nowMs();
    Q_EMIT queueThumbnailsUpdateAtTime(time);
    return time;
}

void DynamicFilterListController::showMaxFiltersWarning()
{
    // The full qualification picks the free function; the bare name would find this method and
    // recurse without end.
    ui::filter::showMaxFiltersWarning();
}

} // namespace ui::filter
