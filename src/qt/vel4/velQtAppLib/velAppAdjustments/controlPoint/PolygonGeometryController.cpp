/*
 * Polygon edits run as lambdas that the owner applies to the adjustment, while this class keeps
 * the state around them: which polygon and dots are selected, whether a polygon is still open, and
 * whether the last deletion was refused. Each edit maps its point to normalized coordinates,
 * changes the geometry, then refreshes the view geometry. Edits that form a complete action also
 * close their history step, after the edit itself. Deletions are checked first and then confirmed
 * in a popup, so their effect happens later, in a callback. The refusal flag doubles as a latch
 * that keeps a notice from repeating until the selection or the shape has been touched.
 */
#include "controlPoint/PolygonGeometryController.h"

#include "common/Utils.h"
#include "controlPoint/ILocalAdjustmentsController.h"
#include "customTypes/DecorationGeometry.h"
#include "image/NavigatorUIController.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QDebug>
#include <QPointer>

namespace ui::controlPoint {

namespace {

using CommandID = ILocalAdjustmentsController::CommandID;
using velControls::PopupContent;

// Only marked for translation here; the text is looked up by tr() when the notice is shown.
const char* const kCrossingNotice =
    QT_TR_NOOP("It is not allowed to delete the dot(s), which will cause Control Polygon lines crossing. Please "
               "select another dot(s) or move the dot(s) and try to delete again, if necessary.");
const char* const kLessThanThreeNotice = QT_TR_NOOP("You cannot build Control Polygon with less than three dots.");

// Callbacks are listed in the same order as the buttons, so a new button needs its callback at the
// matching place.
void showPopup(PopupContent::PopupType type, const QString& text, const QString& settingsKey,
               const QStringList& buttons, std::vector<PopupContent::Callback> callbacks)
{
    velControls::PopupController::instance().showPopup(new PopupContent(
        type, PolygonGeometryController::tr("Warning"), text, settingsKey, buttons, std::move(callbacks), false));
}

} // namespace

PolygonGeometryController::PolygonGeometryController(ILocalAdjustmentsController* owner_,
                                                     image::NavigatorUIController* navigator_, QObject* parent)
    : QObject(parent), owner(owner_), navigator(navigator_)
{
    // Removing an open polygon through the owner must lower the present flag as well, and no other
    // call here would notice it. With this object as receiver, the connection ends when it is
    // destroyed.
    connect(owner, &ILocalAdjustmentsController::localAdjustmentRemoved, this,
            &PolygonGeometryController::updateIncompletePolygonPresent);
}

// Adapts an edit on a polygon to the signature the owner expects. For any other geometry the edit
// isn't run, the view isn't refreshed and false reports no change.
std::function<bool(LocalAdjustment&)> PolygonGeometryController::polygonEdit(PolygonEdit edit) const
{
    return [edit = std::move(edit)](LocalAdjustment& adjustment) {
        auto* polygon = adjustment.geometry.as<PolygonGeometry>();
        if (!polygon) {
            qCritical() << "PolygonGeometry does not exist";
            return false;
        }
        return edit(*polygon, adjustment);
    };
}

void PolygonGeometryController::addPoint(int id, QPointF point)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(point, false);
    // Uses a different owner call from the later edits and stores no history step, since the
    // polygon is still being created.
    owner->updateLocalAdjustment(id, polygonEdit([this, normalized](PolygonGeometry& polygon, LocalAdjustment& la) {
                                     polygon.appendPoint(normalized);
                                     return owner->updateViewGeometry(la);
                                 }),
                                 true);
}

// The new dot takes the given index and the dots from there on move up by one. It ends up as the
// only selected handle, ready to be dragged.
void PolygonGeometryController::insertPoint(int id, QPointF point, int index)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(point, false);
    owner->updateAdjustmentGeometry(
        id, false,
        polygonEdit([this, normalized, index](PolygonGeometry& polygon, LocalAdjustment& la) {
            polygon.insertPoint(normalized, index);
            return owner->updateViewGeometry(la);
        }),
        CommandID::CP_POLYGON_CHANGED);
    // Needed even if this polygon is already selected: setSelectedHandleLAId returns early for an
    // unchanged id and would leave the handle count as it was. Clearing first makes the next call
    // read the count again, so a polygon grown from 4 to 5 dots is registered with 5. For the same
    // reason both calls come after the edit.
    resetSelectedHandle();
    setSelectedHandleLAId(id);
    if (selection.selectOnly(index))
        selectionChanged();
    owner->storeHistoryCommand();
}

void PolygonGeometryController::setPolygonComplete(int id)
{
    owner->updateAdjustmentGeometry(id, false,
                                    polygonEdit([this](PolygonGeometry& polygon, LocalAdjustment& la) {
                                        // Completion and view refresh are evaluated separately, so
                                        // that neither is skipped when the other reports a change.
                                        const bool changed = polygon.setComplete();
                                        const bool viewChanged = owner->updateViewGeometry(la);
                                        return changed || viewChanged;
                                    }),
                                    CommandID::CP_ADD);
    owner->storeHistoryCommand();
    // Must follow the edit, because the flag is worked out from the polygons' own completion
    // state.
    updateIncompletePolygonPresent();
}

void PolygonGeometryController::moveCenterPoint(LocalAdjustmentID id, QPointF center, bool withInking)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(center, false);
    owner->updateAdjustmentGeometry(
        id, withInking,
        [this, normalized](LocalAdjustment& la) {
            auto* polygon = la.geometry.as<PolygonGeometry>();
            // Doesn't go through polygonEdit: other geometry is passed over here without a log
            // entry.
            if (!polygon)
                return false;
            const bool moved = polygon->setCenter(normalized);
            const bool viewChanged = owner->updateViewGeometry(la);
            return moved || viewChanged;
        },
        CommandID::CP_POSITION);
}

void PolygonGeometryController::moveSelectedHandles(LocalAdjustmentID movedLaId, int movedHandleId, QPointF point)
{
    const QPointF normalized = navigator->mapPreviewToNormalized(point, false);
    // A copy is taken for the lambda, so the edit works on the selection as it was when the drag
    // event arrived.
    const QSet<int> handles = selection.selected();
    owner->updateAdjustmentGeometry(
        movedLaId, false,
        polygonEdit([this, normalized, handles, movedHandleId](PolygonGeometry& polygon, LocalAdjustment& la) {
            // The index comes from the caller and is used to read a dot below, so a value outside
            // 0 to size - 1 ends the edit without a change.
            if (movedHandleId < 0 || movedHandleId >= polygon.polygon.size())
                return false;
            // The dragged handle fixes the offset for the whole selection. If it sits at (0.2,
            // 0.3) and the pointer maps to (0.25, 0.3), the offset is (0.05, 0), which keeps the
            // selected dots' positions relative to each other.
            polygon.moveHandles(handles, normalized - polygon.polygon[movedHandleId]);
            return owner->updateViewGeometry(la);
        }),
        CommandID::CP_CHANGE_SHAPE);
    // A changed shape may allow a deletion that was refused before, so the latch is released and
    // the next refusal shows its notice again.
    setIsLastHandleRemoveValid(true);
}

void PolygonGeometryController::resetPolygon(int id, const QPolygonF& points)
{
    owner->updateAdjustmentGeometry(id, false,
                                    polygonEdit([this, points](PolygonGeometry& polygon, LocalAdjustment& la) {
                                        // With equal dots only the view can differ, so its result
                                        // is reported; once dots are replaced the answer is true,
                                        // whatever the refresh returns.
                                        if (polygon.polygon == points)
                                            return owner->updateViewGeometry(la);
                                        polygon.polygon = points;
                                        owner->updateViewGeometry(la);
                                        return true;
                                    }),
                                    CommandID::NONE);
    // The gesture that was put back leaves no step, nor an open one for the next gesture to take over.
    owner->dropHistoryCommand();
}

// Replaces all dots at once and closes the history step under the given command, in contrast to
// resetPolygon, which drops the step.
void PolygonGeometryController::setPolygon(int id, const QPolygonF& points, int commandId)
{
    owner->updateAdjustmentGeometry(id, false,
                                    polygonEdit([this, points](PolygonGeometry& polygon, LocalAdjustment& la) {
                                        polygon.polygon = points;
                                        return owner->updateViewGeometry(la);
                                    }),
                                    static_cast<CommandID>(commandId));
    owner->storeHistoryCommand();
}

bool PolygonGeometryController::removeLastAddedDot()
{
    const std::deque<int> ids = getIncompletePolygons();
    if (ids.empty())
        return false;
    // Drawing is expected to have one open polygon at a time; if there are more, the first one is
    // edited and the rest are left as they are.
    if (ids.size() > 1)
        qWarning() << "Found more then one incompleted polygon!";
    const int id = ids.front();
    owner->updateAdjustmentGeometry(
        id, false,
        [this, id](LocalAdjustment& la) {
            auto* polygon = la.geometry.as<PolygonGeometry>();
            if (!polygon) {
                qCritical().noquote() << "PolygonGeometry does not exist for id " + QString::number(id);
                return false;
            }
            // The only remaining dot isn't taken away, as that would leave an empty polygon.
            // Instead the user is asked whether to delete the whole adjustment, and the edit
            // reports no change because nothing has happened yet.
            if (polygon->polygon.size() > 1) {
                polygon->removeLastPoint();
                return owner->updateViewGeometry(la);
            }
            qDebug().noquote() << "Remove polygon" << id << " as no points left";
            removeIncompletePolygonsImpl(false, {id});
            return false;
        },
        CommandID::CP_POLYGON_CHANGED);
    // True means an open polygon was found, not that a dot was removed: the question about
    // deleting the polygon counts as well.
    return true;
}

void PolygonGeometryController::removeHandles(LocalAdjustmentID id, const QList<int>& handleIds)
{
    // Turning the list into a set merges duplicates, which matters because the number of ids
    // decides what happens: [2, 2, 3] counts as two dots.
    removeHandles(id, QSet<int>(handleIds.begin(), handleIds.end()));
}

// The outcome depends on how many dots would stay. Of five dots, removing two leaves three and
// goes on to the crossing check, removing three or four is refused, and removing all five offers
// to delete the whole adjustment.
void PolygonGeometryController::removeHandles(int id, const QSet<int>& handleIds)
{
    const PolygonGeometry* geometry = getGeometry(id);
    if (!geometry) {
        qCritical() << "PolygonGeometry does not exist";
        return;
    }
    const qsizetype n = geometry->polygon.size();
    const qsizetype k = handleIds.size();
    if (n - k >= 3) {
        QPolygonF remaining;
        for (qsizetype i = 0; i < n; ++i) {
            if (!handleIds.contains(static_cast<int>(i)))
                remaining.append(geometry->polygon[i]);
        }
        // Taking out a dot joins its neighbours directly, and that new edge may cut another one.
        // This is tested on a copy before the user is asked, so a refused deletion leaves the
        // polygon and the selection untouched.
        if (filter::decoration::hasSelfIntersection(remaining)) {
            setIsLastHandleRemoveValid(false);
            return;
        }
        // The popup may be answered after this object is gone; the QPointer then reads null and
        // the callbacks do nothing.
        QPointer<PolygonGeometryController> self(this);
        showPopup(PopupContent::DoNotShowAgainPopup, tr("Are you sure you want to delete the selected dot(s)?"),
                  QStringLiteral("showDeleteHandlePopup"), {tr("Delete now"), tr("Cancel")},
                  {[self, id, remaining](const PopupContent*) {
                       if (!self)
                           return;
                       // The selection is cleared before the dots go, since its indexes would
                       // otherwise refer to dots that have moved or no longer exist.
                       self->resetSelectedHandle();
                       self->setIsLastHandleRemoveValid(true);
                       self->setPolygon(id, remaining, CommandID::DELETE_DOT);
                   },
                   [self](const PopupContent*) {
                       if (self)
                           self->resetSelectedHandle();
                   }});
        return;
    }
    // Reached only when fewer than three dots would stay, which is the case for a full selection
    // whatever the size of the polygon.
    if (k == n) {
        removeCPViaPopup(id);
        return;
    }
    setIsLastHandleRemoveValid(false, kLessThanThreeNotice, QStringLiteral("showDeleteNotAllowedDotsLessThreePopup"));
}

// True says that a selection was there to act on; the deletion may still be refused or cancelled.
bool PolygonGeometryController::removeSelectedHandles()
{
    if (!selectedHandleLAId.isValid() || selection.selected().isEmpty())
        return false;
    removeHandles(selectedHandleLAId.toInt(), selection.selected());
    return true;
}

void PolygonGeometryController::removeCPViaPopup(int id)
{
    QPointer<PolygonGeometryController> self(this);
    showPopup(PopupContent::DoNotShowAgainPopup,
              common::translateShared("Do you really want to delete all selected Local Adjustments?"),
              QStringLiteral("showDeleteAllDotsPopup"), {tr("Delete now"), tr("Cancel")},
              {[self, id](const PopupContent*) {
                   if (!self)
                       return;
                   // Clearing the selection afterwards is possible because an invalid id makes
                   // setSelectedHandleLAId skip the lookup of the polygon just removed.
                   self->owner->removeLocalAdjustments({id});
                   self->resetSelectedHandle();
               },
               [self](const PopupContent*) {
                   if (self)
                       self->resetSelectedHandle();
               }});
}

void PolygonGeometryController::removeIncompletePolygons(bool continueOnCancel)
{
    removeIncompletePolygonsImpl(continueOnCancel, getIncompletePolygons());
}

// The ids are captured by value, so the answer applies to the polygons that were open when the
// question was asked. Deleting also rolls back the creation. Cancelling changes nothing unless
// continueOnCancel is set, in which case the owner is told to go on adding a polygon.
void PolygonGeometryController::removeIncompletePolygonsImpl(bool continueOnCancel, const std::deque<int>& ids)
{
    if (ids.empty())
        return;
    QPointer<PolygonGeometryController> self(this);
    showPopup(PopupContent::SimplePopup,
              tr("Your Polygon is not finished. Do you want to delete Control Polygon or continue with its creation?"),
              QString(), {tr("Delete now"), tr("Cancel")},
              {[self, ids](const PopupContent*) {
                   if (!self)
                       return;
                   self->owner->removeLocalAdjustments(ids);
                   self->owner->rollbackLocalAdjustmentCreation(PositivePolygon);
               },
               [self, continueOnCancel](const PopupContent*) {
                   if (self && continueOnCancel)
                       self->owner->resetAddingLocalAdjustment(PositivePolygon);
               }});
}

void PolygonGeometryController::simpleHandleSelect(LocalAdjustmentID laId, int handleId)
{
    // The polygon is set before the handle, here and in the two methods below, because changing it
    // also renews the handle count that the selection works with.
    setSelectedHandleLAId(laId);
    if (selection.selectOnly(handleId))
        selectionChanged();
}

void PolygonGeometryController::addToggleHandleSelect(LocalAdjustmentID laId, int handleId)
{
    setSelectedHandleLAId(laId);
    selection.toggle(handleId);
    // Signalled without a test, unlike the other two ways of selecting, where the selection
    // reports whether it changed.
    selectionChanged();
}

void PolygonGeometryController::addRangeHandleSelect(LocalAdjustmentID laId, int handleId)
{
    setSelectedHandleLAId(laId);
    if (selection.selectRange(handleId))
        selectionChanged();
}

// Emits the signal directly instead of calling selectionChanged, so clearing handles alone doesn't
// release the refusal latch; dropping a selected polygon does, through setSelectedHandleLAId.
void PolygonGeometryController::resetSelectedHandle()
{
    setSelectedHandleLAId(QVariant());
    if (selection.clear())
        Q_EMIT selectedHandleIdsChanged();
}

void PolygonGeometryController::selectionChanged()
{
    // Another selection is a new deletion attempt, so its refusal deserves a notice of its own.
    setIsLastHandleRemoveValid(true);
    Q_EMIT selectedHandleIdsChanged();
}

void PolygonGeometryController::setSelectedHandleLAId(const QVariant& id)
{
    if (id == selectedHandleLAId)
        return;
    selectedHandleLAId = id;
    setIsLastHandleRemoveValid(true);
    Q_EMIT selectedHandleLAIdChanged();
    // Runs for a valid id only, as clearing has no polygon to look up. An id without a polygon
    // yields an empty one and hence a count of 0.
    if (id.isValid() && selection.setHandleCount(static_cast<int>(getPolygon(id.toInt()).size())))
        Q_EMIT selectedHandleIdsChanged();
}

// Null if the id is unknown or the adjustment holds another kind of geometry, so callers have to
// test it. The pointer isn't owned by the caller and should be fetched anew rather than kept
// across edits.
PolygonGeometry* PolygonGeometryController::getGeometry(int id) const
{
    const auto adjustment = owner->getCpById(id);
    if (!adjustment) {
        qWarning().noquote() << "Control point id: " + QString::number(id) + " not found!";
        return nullptr;
    }
    return adjustment->get().geometry.as<PolygonGeometry>();
}

QPolygonF PolygonGeometryController::getPolygon(int id) const
{
    const PolygonGeometry* geometry = getGeometry(id);
    if (!geometry) {
        qCritical() << "PolygonGeometry does not exist";
        return {};
    }
    return geometry->polygon;
}

std::deque<int> PolygonGeometryController::getIncompletePolygons() const
{
    return owner->getLocalAdjustmentIds([](const LocalAdjustment& la) {
        // Adjustments with other geometry give null here and drop out of the list.
        const auto* polygon = la.geometry.as<PolygonGeometry>();
        return polygon && !polygon->complete();
    });
}

void PolygonGeometryController::updateIncompletePolygonPresent()
{
    const bool present = !getIncompletePolygons().empty();
    if (present == incompletePolygonPresent)
        return;
    incompletePolygonPresent = present;
    Q_EMIT incompletePolygonPresentChanged();
}

// Raises the flag without consulting the owner; updateIncompletePolygonPresent can lower it again
// from the actual list.
void PolygonGeometryController::markIncompletePolygonPresent()
{
    if (incompletePolygonPresent)
        return;
    incompletePolygonPresent = true;
    Q_EMIT incompletePolygonPresentChanged();
}

void PolygonGeometryController::setIsLastHandleRemoveValid(bool value)
{
    // The crossing notice is the default, so setting the flag to false without a text shows that
    // one.
    setIsLastHandleRemoveValid(value, kCrossingNotice, QStringLiteral("showDeleteNotAllowed"));
}

void PolygonGeometryController::setIsLastHandleRemoveValid(bool value, const char* notice, const QString& settingsKey)
{
    // This makes the flag a latch: two refusals in a row show one popup, and the second stays
    // silent until a move or a new selection has set the flag back to true.
    if (value == isLastHandleRemoveValid)
        return;
    isLastHandleRemoveValid = value;
    Q_EMIT isLastHandleRemoveValidChanged();
    if (!value)
        showPopup(PopupContent::DoNotShowAgainPopup, tr(notice), settingsKey, {tr("Ok")}, {});
}

} // namespace ui::controlPoint
