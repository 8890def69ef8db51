/*
 * Applies edits to a plain list of adjustments and keeps the history step they belong to. Both
 * methods that record steps copy the list, run the edit through updateLocalAdjustment() and then
 * open a step or refresh the open one. storeHistoryCommand() closes it, so recorded edits between
 * two stores share one step and the command of the first. Lookups by id take the first match, so
 * ids must be unique.
 */
#include "OwnerStandIn.h"

#include <QDebug>
#include <algorithm>

namespace localadjustments_test {

OwnerStandIn::OwnerStandIn(ui::image::ZoomUIController& zoom_, ui::image::NavigatorUIController& navigator_)
    : zoom(zoom_), navigator(navigator_)
{
}

// The preview values are worked out before the adjustment is copied into the list, so the stored
// one has them.
int OwnerStandIn::add(ui::controlPoint::Geometry geometry, int id)
{
    LocalAdjustment adjustment(id, QString(), geometry, {}, false, {});
    updateViewGeometry(adjustment);
    adjustments.push_back(adjustment);
    return id;
}

// The id must be in the list, since the search result is dereferenced as it is. The reference
// holds until adjustments are added or removed.
LocalAdjustment& OwnerStandIn::at(int id)
{
    return *std::find_if(adjustments.begin(), adjustments.end(), [id](const auto& la) { return la.id == id; });
}

void OwnerStandIn::updateAdjustmentGeometry(int id, bool withInking, const EditFunction& edit, CommandID commandId)
{
    inkingRequests.push_back(withInking);
    // Copied ahead of the edit, as it becomes the step's before state if none is open. In a drag
    // of three moves the first copy stays, and the later moves just replace the after state.
    const std::vector<LocalAdjustment> before = adjustments;
    if (!updateLocalAdjustment(id, edit, true)) {
        qWarning().noquote() << "Failed to set geometry for id " + QString::number(id);
        return;
    }
    Q_EMIT localAdjustmentMoved();
    if (pending)
        pending->after = adjustments;
    else {
        pending = Step{commandId, before, adjustments, {}, {}, 0};
        ++pendingNumber;
    }
}

void OwnerStandIn::updateAdjustmentParameter(int id, const EditFunction& edit, CommandID commandId,
                                             const QString& label, const QString& unit, double value)
{
    const std::vector<LocalAdjustment> before = adjustments;
    if (!updateLocalAdjustment(id, edit, true)) {
        qWarning().noquote() << "Failed to set geometry parameter for id " + QString::number(id);
        return;
    }
    if (pending) {
        // The label and unit of the first edit stay, while the value follows the last one.
        pending->after = adjustments;
        pending->value = value;
    } else {
        pending = Step{commandId, before, adjustments, label, unit, value};
        ++pendingNumber;
    }
    Q_EMIT localAdjustmentsChanged();
}

bool OwnerStandIn::updateLocalAdjustment(int id, const EditFunction& edit, bool)
{
    const auto found = std::find_if(adjustments.begin(), adjustments.end(), [id](const auto& la) { return la.id == id; });
    if (found == adjustments.end()) {
        qWarning().noquote() << "Control point id: " + QString::number(id) + " not found!";
        return false;
    }
    // A false result leaves the stored adjustment as it was, since the edit worked on a copy. The
    // second search is needed because a removal inside the edit makes the first iterator invalid;
    // if the id is gone, the copy is dropped and the result is still true.
    LocalAdjustment copy = *found;
    if (!edit(copy))
        return false;
    // The edit may have removed adjustments (a popup answered at once).
    const auto again = std::find_if(adjustments.begin(), adjustments.end(), [id](const auto& la) { return la.id == id; });
    if (again != adjustments.end())
        *again = copy;
    return true;
}

void OwnerStandIn::storeHistoryCommand()
{
    if (!pending) {
        ++emptyStores;
        qCritical() << "Imposible to store empty command!";
        return;
    }
    // Refreshed once more so that changes made through updateLocalAdjustment() alone, such as
    // synchronised sliders, go into the step too.
    pending->after = adjustments;
    stored.push_back(*pending);
    pending.reset();
}

bool OwnerStandIn::updateViewGeometry(LocalAdjustment& adjustment)
{
    if (!adjustment.geometry)
        return false;
    const auto [changed, visible] = adjustment.geometry->updateViewGeometry(zoom, navigator);
    const bool flagChanged = adjustment.visible != visible;
    adjustment.visible = visible;
    return changed || flagChanged;
}

bool OwnerStandIn::syncMaskParameters(int id, const QStringList& names)
{
    bool changed = false;
    updateLocalAdjustment(
        id,
        [&](LocalAdjustment& la) {
            for (const QString& name : names) {
                const std::optional<double> value = la.geometry->maskParam(name);
                for (auto& slider : la.sliders) {
                    if (value && slider.info->name == name && slider.value != *value) {
                        slider.value = *value;
                        changed = true;
                    }
                }
            }
            // False drops the edited copy when no slider differed. The captured flag carries the
            // same answer to the caller and stays false for an unknown id.
            return changed;
        },
        false);
    return changed;
}

std::optional<std::reference_wrapper<const LocalAdjustment>> OwnerStandIn::getCpById(int id) const
{
    const auto found = std::find_if(adjustments.begin(), adjustments.end(), [id](const auto& la) { return la.id == id; });
    if (found == adjustments.end())
        return std::nullopt;
    return std::cref(*found);
}

void OwnerStandIn::removeLocalAdjustments(const std::deque<int>& ids)
{
    removals.push_back(ids);
    // Ids that match nothing are passed over. The signal follows the erasure, so a receiver sees
    // the shortened list.
    std::erase_if(adjustments,
                  [&](const LocalAdjustment& la) { return std::find(ids.begin(), ids.end(), la.id) != ids.end(); });
    Q_EMIT localAdjustmentRemoved();
}

std::deque<int> OwnerStandIn::getLocalAdjustmentIds(const std::function<bool(const LocalAdjustment&)>& predicate) const
{
    std::deque<int> ids;
    for (const LocalAdjustment& la : adjustments) {
        if (predicate(la))
            ids.push_back(la.id);
    }
    return ids;
}

} // namespace localadjustments_test
