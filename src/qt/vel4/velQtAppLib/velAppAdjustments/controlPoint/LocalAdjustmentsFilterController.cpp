/*
 * Keeps the link between a local adjustment and its filter in two places: the row's filterId and
 * the id set held by the filter. Creation stamps the row, insertion and removal update the set,
 * and reading a stored state goes the other way, from the set to the row. Signals of the filter
 * stack drive setActiveFilter, which changes activeFilterId; the proxy and the rectangle, inking
 * and select-all operations compare rows against that id. Copy fills copyBuffer, and paste empties
 * it after adding the rows, rebuilding their groups and pushing one history command.
 */
#include "controlPoint/LocalAdjustmentsFilterController.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"
#include "history/HistoryCommandBase.h"
#include "interfaces/IVelCorrectionController.h"

#include <QDebug>
#include <algorithm>

namespace ui::controlPoint {

LocalAdjustmentsFilterController::LocalAdjustmentsFilterController(
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
    std::shared_ptr<vel::plugin::logic::IImageContainer> imageContainer, image::ZoomUIController* zoomController,
    image::NavigatorUIController* navigatorController, const std::vector<VelParameterInfo>& parameterDescriptions,
    std::shared_ptr<history::HistoryCommandController> historyController, const QVariantList& supportedTypeNames,
    std::shared_ptr<common::MixpanelEventSender> statistics, settings::Settings& settings, bool isAdvanced,
    bool neutralAddingSupported, std::shared_ptr<filter::DynamicFilterListController> filterList_, QObject* parent)
    : LocalAdjustmentsController(std::move(engine), std::move(imageContainer), zoomController, navigatorController,
                                 parameterDescriptions, std::move(historyController), supportedTypeNames,
                                 std::move(statistics), settings, isAdvanced, neutralAddingSupported, parent),
      proxy(
          [this](const QModelIndex& index) {
              // The row is checked against the model's count before rows() is read, so an index
              // past the end is rejected instead of read out of range.
              return index.isValid() && index.row() < model.rowCount() &&
                     model.rows()[index.row()].filterId == activeFilterId;
          },
          this),
      filterList(std::move(filterList_))
{
    proxy.setSourceModel(&model);
    connect(this, &LocalAdjustmentsController::localAdjustmentAdded, this, [this](int, bool isConverted) {
        const dynamicFilter::FilterModel* active =
            filterList ? filterList->getFilterModel(filterList->activeFilterIndex()) : nullptr;
        // A size of 1 means the adjustment just added is the first one of the active filter, the
        // moment when its opacity has to be adapted. Converted adjustments don't count as newly
        // added here.
        if (!isConverted && active && active->getLocalAdjustments(this->isAdvanced).size() == 1)
            filterList->updateOpacityForLocalAdjustments(isNeutralAdding());
    });
    if (!filterList)
        return;
    using List = filter::DynamicFilterListController;
    const auto followActive = [this] {
        // With an index of -1 there is no filter to follow, so the id and slider descriptions of
        // the last one stay in place.
        if (filterList->activeFilterIndex() != -1)
            setActiveFilter(filterList->activeFilterIndex());
    };
    connect(filterList.get(), &List::activeFilterIndexChanged, this, followActive);
    connect(filterList.get(), &List::activeFilterReplaced, this, followActive);
    // The removal has to run while the filter is still in the stack, because
    // removeFilterLocalAdjustments looks the filter up by its row to get the ids.
    connect(filterList.get(), &List::aboutToRemoveFilter, this, &LocalAdjustmentsFilterController::removeFilterLocalAdjustments);
    connect(filterList.get(), &List::filterAdded, this, &LocalAdjustmentsFilterController::updateActiveFilterStorage);
    connect(filterList.get(), &List::aboutToResetFilter, this, [this](int row, bool keepLocalAdjustments) {
        if (!keepLocalAdjustments)
            removeFilterLocalAdjustments(row);
    });
}

// ---- the active filter ---------------------------------------------------------

void LocalAdjustmentsFilterController::setActiveFilter(int filterIdx)
{
    // Inking is ended before activeFilterId changes: isInkingModeEnabled looks only at rows of the
    // active filter, so after the switch it would answer for the new filter and the old one's
    // inking would stay on.
    if (isInkingModeEnabled())
        setInkingForAllLocalAdjustmentsImpl(false, std::nullopt);
    setEffectOverlayEnabled(false);
    // The id has to be set before proxy.refilter() below, since the proxy's predicate compares
    // each row with it. Without a filter list the id is 0.
    activeFilterId = filterList ? filterList->getFilterUniqueId(filterIdx) : 0;
    updateActiveFilterStorage(filterIdx);
    deselectAllLocalAdjustments();
    proxy.refilter();
    historyCategory = filterList ? filterList->getFilterName(filterIdx) : QString();
}

void LocalAdjustmentsFilterController::updateActiveFilterStorage(int filterIdx)
{
    // Descriptions given to the controller itself take precedence; only when there are none do
    // they come from the filter.
    if (ownSliderInfos->empty())
        sliderInfos = getFilterParameterInfos(filterIdx);
}

// Falls back to ownSliderInfos when the row has no filter or the filter has no control point
// parameters. The cache is keyed by unique id and not by row, so moving a filter in the stack
// keeps its entry.
std::shared_ptr<ParameterInfos> LocalAdjustmentsFilterController::getFilterParameterInfos(int filterIdx)
{
    const dynamicFilter::FilterModel* filter = filterList ? filterList->getFilterModel(filterIdx) : nullptr;
    const auto parameters = filter ? filter->controlPointParameters() : nullptr;
    if (!parameters || parameters->empty())
        return ownSliderInfos;
    // One shared form per filter, so that its adjustments share their descriptions.
    auto& shared = filterInfos[filter->uniqueId()];
    // The number of entries decides whether the cached form still fits: one made with 5 parameters
    // is rebuilt once the filter reports 6.
    if (!shared || shared->size() != parameters->size())
        shared = makeSharedParameterInfos(*parameters);
    return shared;
}

void LocalAdjustmentsFilterController::enableFilterModel()
{
    // The correction controller is held weakly, so it may be gone by now; the lock keeps it alive
    // until the call at the end.
    const auto controller = correctionController.lock();
    if (!controller)
        return;
    if (!filterList || !filterList->getFilterModel(filterList->activeFilterIndex())) {
        qWarning() << "No filter model";
        return;
    }
    // An edit of the stack still open (a slider stores after the
    // double-click delay) is its own step before this one: recorded later,
    // it would carry the state from before this edit and undo it.
    filterList->flushHistoryCommand();
    // Switching a filter on is a step of its own.
    controller->setDynamicFilterEnabled(filterList->activeFilterIndex(), true, false);
}

void LocalAdjustmentsFilterController::resetAddingLocalAdjustment(Type type)
{
    // None ends the adding mode and must get through even without a filter. Any other type needs
    // an active filter that has parameters, otherwise the new adjustment would have no sliders to
    // work with.
    if (type != None) {
        const int active = filterList ? filterList->activeFilterIndex() : -1;
        if (active < 0 || getFilterParameterInfos(active)->empty())
            return;
    }
    LocalAdjustmentsController::resetAddingLocalAdjustment(type);
}

// ---- rows of the active filter ----------------------------------------------------

void LocalAdjustmentsFilterController::selectLocalAdjustmentsInRect(const QRectF& normalizedRect, bool clearFirst)
{
    // The model searches the rows of every filter, including those the proxy hides, so hits
    // outside the active filter are dropped here before they reach the selection.
    std::vector<int> ids;
    for (const int id : model.getControlPointsByRect(normalizedRect)) {
        const int row = model.indexOf(id);
        if (row >= 0 && inActiveFilter(model.rows()[row]))
            ids.push_back(id);
    }
    model.selectLocalAdjustments(ids, true, clearFirst);
}

void LocalAdjustmentsFilterController::activateAllLocalAdjustments(bool activate)
{
    activateAllLocalAdjustmentsImpl(activate, Predicate([this](const LocalAdjustment& la) { return inActiveFilter(la); }));
}

void LocalAdjustmentsFilterController::setInkingForAllLocalAdjustments(bool inking)
{
    setInkingForAllLocalAdjustmentsImpl(inking,
                                        Predicate([this](const LocalAdjustment& la) { return inActiveFilter(la); }));
}

void LocalAdjustmentsFilterController::selectAllLocalAdjustments()
{
    // Ids already selected come first and in their selection order, so the main one, at the front
    // of the selection, keeps its role. With 7 and 3 selected and rows 3, 5, 7 in the filter, the
    // list is 7, 3, 5. Selected rows of other filters are left out and then deselected by the
    // exclusive call.
    std::vector<int> ids;
    for (const int id : model.getSelection()) {
        const int row = model.indexOf(id);
        if (row >= 0 && inActiveFilter(model.rows()[row]))
            ids.push_back(id);
    }
    for (const LocalAdjustment& la : model.rows()) {
        if (inActiveFilter(la) && !la.selected)
            ids.push_back(la.id);
    }
    model.selectLocalAdjustments(ids, true, true);
}

bool LocalAdjustmentsFilterController::isInkingModeEnabled() const
{
    const auto& rows = model.rows();
    return std::any_of(rows.begin(), rows.end(),
                       [this](const LocalAdjustment& la) { return inActiveFilter(la) && la.inking; });
}

LocalAdjustment LocalAdjustmentsFilterController::createLocalAdjustment(const Geometry& geometry, bool neutral)
{
    LocalAdjustment la = LocalAdjustmentsController::createLocalAdjustment(geometry, neutral);
    // insertLocalAdjustment later finds the filter through this id, so it has to be set before the
    // row is added.
    la.filterId = activeFilterId;
    return la;
}

void LocalAdjustmentsFilterController::onLocalAdjustmentRead(LocalAdjustment& la, const Orv::Dictionary& dictionary)
{
    if (!filterList)
        return;
    // The filter's id set is the source of the link when a state is read. The id must be known
    // before the sliders are made, because it selects the descriptions used to read them from the
    // dictionary.
    la.filterId = filterList->getFilterUniqueIdByLocalAdjustment(la.id);
    if (ownSliderInfos->empty())
        la.sliders = LocalAdjustment::makeSliders(
            dictionary, *getFilterParameterInfos(filterList->indexOfFilterUniqueId(la.filterId)), la.geometry);
}

void LocalAdjustmentsFilterController::insertLocalAdjustment(const LocalAdjustment& la)
{
    // The set ignores an id it already holds, so inserting an adjustment that has just been read
    // back does not count it twice.
    if (dynamicFilter::FilterModel* filter = filterList ? filterList->getFilterModelById(la.filterId) : nullptr)
        filter->getLocalAdjustments(isAdvanced).insert(la.id);
    LocalAdjustmentsController::insertLocalAdjustment(la);
}

void LocalAdjustmentsFilterController::removeLocalAdjustments(const std::deque<LocalAdjustmentID>& ids)
{
    // The ids leave the filters' sets before the base class removes the rows, because the row is
    // what tells which filter an id belongs to.
    for (const LocalAdjustmentID id : ids) {
        const int row = model.indexOf(id);
        if (row < 0 || !filterList)
            continue;
        if (dynamicFilter::FilterModel* filter = filterList->getFilterModelById(model.rows()[row].filterId))
            filter->getLocalAdjustments(isAdvanced).erase(id);
    }
    LocalAdjustmentsController::removeLocalAdjustments(ids);
    const dynamicFilter::FilterModel* active =
        filterList ? filterList->getFilterModel(filterList->activeFilterIndex()) : nullptr;
    // Looked at after the removal: once the active filter has no adjustments left, or no filter is
    // active, the opacity has to be adapted again.
    if (filterList && (!active || active->getLocalAdjustments(isAdvanced).empty()))
        filterList->updateOpacityForLocalAdjustments();
}

void LocalAdjustmentsFilterController::deleteSelectedLocalAdjustments()
{
    LocalAdjustmentsController::deleteSelectedLocalAdjustments();
    proxy.refilter();
}

void LocalAdjustmentsFilterController::removeFilterLocalAdjustments(int filterIdx)
{
    // An adding mode still open would otherwise outlive the adjustments it works with.
    resetAddingLocalAdjustment(None);
    dynamicFilter::FilterModel* filter = filterList ? filterList->getFilterModel(filterIdx) : nullptr;
    if (!filter)
        return;
    std::set<int>& ids = filter->getLocalAdjustments(isAdvanced);
    // Calls the base class directly and clears the set in one go below, which skips the lookup per
    // id and the opacity update of the override. The ids are copied into a deque first, so the
    // removal does not depend on the set.
    LocalAdjustmentsController::removeLocalAdjustments(std::deque<LocalAdjustmentID>(ids.begin(), ids.end()));
    ids.clear();
}

// ---- copy and paste between filters --------------------------------------------------

void LocalAdjustmentsFilterController::iterateThroughFilterSelectedCps(
    int filterIdx, const std::function<void(const LocalAdjustment&)>& visit) const
{
    const std::uint64_t filterId = filterList ? filterList->getFilterUniqueId(filterIdx) : 0;
    // An id of 0 stands for no filter, the same value activeFilterId starts with.
    if (filterId == 0) {
        qWarning() << "No filter" << filterIdx;
        return;
    }
    for (const LocalAdjustment& la : model.rows()) {
        if (la.selected && la.filterId == filterId)
            visit(la);
    }
}

int LocalAdjustmentsFilterController::selectedCpsAmountInFilter(int filterIdx) const
{
    int count = 0;
    iterateThroughFilterSelectedCps(filterIdx, [&count](const LocalAdjustment&) { ++count; });
    return count;
}

void LocalAdjustmentsFilterController::copyFilterSelectedCps(int filterIdx)
{
    CopyRecord record;
    iterateThroughFilterSelectedCps(filterIdx, [&record](const LocalAdjustment& la) { record.cps.push_back(la); });
    // With nothing selected the earlier copy stays usable and no signal is sent.
    if (record.cps.empty())
        return;
    // The groups of the whole model are kept; groupLocalAdjustments later uses just those whose
    // main adjustment was copied.
    record.groups = model.getGroups();
    record.opacity = filterList->getFilterOpacity(filterIdx);
    copyBuffer = std::move(record);
    Q_EMIT copyingEnabledChanged();
}

void LocalAdjustmentsFilterController::pastFilterSelectedCps(int filterIdx)
{
    if (!copyBuffer) {
        qCritical() << "Unable to past CPs for filter" << filterIdx << "; CPs was not copied";
        return;
    }
    if (!filterList)
        return;
    // The target becomes active first, since enableFilterModel works on the active index and not
    // on a row it is given.
    filterList->setActiveFilterIndex(filterIdx);
    enableFilterModel();
    const dynamicFilter::FilterModel* target = filterList->getFilterModel(filterIdx);
    // Counted before anything is added, because it decides below whether the filter takes over the
    // copied opacity.
    const std::size_t hadControlPoints = target ? target->getLocalAdjustments(isAdvanced).size() : 0;
    // Taken after the filter was switched on, so undoing the paste leaves the filter enabled;
    // switching it on has its own step.
    const Orv::Dictionary before = getCurrentCorrections();
    const std::uint64_t targetId = filterList->getFilterUniqueId(filterIdx);
    const auto infos = getFilterParameterInfos(filterIdx);
    std::map<LocalAdjustmentID, LocalAdjustmentID> newIds;
    for (LocalAdjustment la : copyBuffer->cps) {
        resetAddingLocalAdjustment(la.geometry ? la.geometry->type() : None);
        la.filterId = targetId;
        const LocalAdjustmentID oldId = la.id;
        la.id = takeNextId();
        // Copies start as regular ones because their kind refers to a group under the old ids.
        // Only adjustments that were in a group enter newIds, which is how the groups are found
        // again.
        if (la.kind != LocalAdjustment::REGULAR) {
            la.kind = LocalAdjustment::REGULAR;
            newIds.emplace(oldId, la.id);
        }
        la.name = la.geometry->displayName() + QLatin1Char(' ') + QString::number(takeNextTypeIndex(la.geometry));
        // The target filter may have other parameters than the source, so the sliders are fitted
        // to its descriptions.
        la.sliders = adaptSliders(la, *infos);
        addLocalAdjustment(la, false);
    }
    resetAddingLocalAdjustment(None);
    groupLocalAdjustments(newIds, copyBuffer->groups);
    // The copied opacity is applied only to a filter that had no adjustments; otherwise it would
    // change the look of those already there. The buffer holds engine units while the setter takes
    // slider units, hence the factor.
    if (hadControlPoints == 0)
        filterList->setActiveFilterOpacity(copyBuffer->opacity * filter::DynamicFilterListController::kOpacitySliderScale);
    // Pushed after grouping and opacity, so that one undo step covers the whole paste.
    pushCommand(new history::HistoryCommandBase(CommandID::DYNAMIC_FILTER_COPY_PAST_CPS, historyController.get(),
                                                correctionController, getCurrentCorrections(), before,
                                                historyCategory, QString(), false));
    // A copy can be pasted once; another paste needs a new copy.
    copyBuffer.reset();
    Q_EMIT copyingEnabledChanged();
}

void LocalAdjustmentsFilterController::groupLocalAdjustments(const std::map<LocalAdjustmentID, LocalAdjustmentID>& newIds,
                                                             const LocalAdjustmentsModel::Groups& groups)
{
    // In main id order: the pasted groups are numbered in a fixed order.
    const std::map<int, std::deque<int>> ordered(groups.begin(), groups.end());
    for (const auto& [main, members] : ordered) {
        if (!newIds.count(main))
            continue;
        // Grouping works on the whole selection, so anything still selected from the previous
        // group would end up in this one.
        deselectAllLocalAdjustments();
        for (const int id : members) {
            const auto found = newIds.find(id);
            if (found == newIds.end()) {
                qCritical() << "Can not find old id:" << id << "to copy";
                break;
            }
            // Members are selected in their stored order, main first, because the first selected
            // one becomes the main of the new group. A group 4, 6 whose copies are 11 and 12 gives
            // a selection 11, 12 and a group led by 11.
            selectLocalAdjustment(found->second, true, LocalAdjustmentSelectTypeClass::AddSelect);
        }
        groupSelectedLocalAdjustmentsImpl();
    }
}

} // namespace ui::controlPoint
