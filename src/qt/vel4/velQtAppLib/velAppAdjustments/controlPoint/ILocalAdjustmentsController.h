#pragma once

#include "controlPoint/LocalAdjustment.h"
#include "history/HistoryCommandController.h"
#include "interfaces/LocalAdjustmentType.h"

#include <orv/ColorSpace.h>
#include <orv/Value.h>

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class IVelCorrectionController;

namespace ui::controlPoint {

// What the correction controller needs of a controller of local adjustments:
// their arrays and state in the corrections, the colours the engine
// measures under them, and the signals after which the preview is rendered;
// and what the geometry controllers need of their owner: it applies their
// edits to its adjustments and keeps the history step of a gesture.
class ILocalAdjustmentsController : public QObject {
    Q_OBJECT

public:
    // Changes the adjustment it is given; true when it changed something.
    using EditFunction = std::function<bool(LocalAdjustment&)>;
    using CommandID = history::HistoryCommandController::CommandID;

    // Writes the display-only masks (inking) of the enabled adjustments into
    // the corrections of a render.
    virtual void addRasterizationMaskArray(Orv::Dictionary& corrections, const Orv::Dictionary& laState,
                                           const std::string& dynamicFilterKey, const Orv::Dictionary& uiParams) = 0;
    virtual void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller) = 0;
    // Ends adding and inking, clears the groups and removes every adjustment.
    virtual void reset() = 0;
    // Every adjustment in its dictionary form.
    virtual Orv::ValueArray getLocalAdjustmentsParameters() = 0;
    // The controller's state: names, groups, per-point flags.
    virtual Orv::Dictionary getUIParams(bool withoutInking) = 0;
    // Replaces the adjustments and the state by stored ones.
    virtual void applyUIParams(const Orv::ValueArray& cps, const Orv::Dictionary& uiParams) = 0;
    virtual void updateColors(const std::vector<std::pair<std::uint32_t, Orv::Color>>& colors) = 0;
    // Shows or hides every adjustment on the preview.
    virtual void updateLocalAdjustmentsVisibleStatus(bool visible) = 0;
    virtual int localAdjustmentsCount() const = 0;
    // The adjustments in list order.
    virtual std::vector<LocalAdjustment> getLocalAdjustments() const = 0;
    // The name each grouped adjustment keeps in the other version: its
    // group's name and its place in the group.
    virtual QMap<int, QString> getNamesForMigration() const = 0;
    // Appends advanced copies of classic adjustments, named as given where a
    // name is given; ids and name counters move on past them.
    virtual void insertLAs(const std::vector<LocalAdjustment>& las, const QMap<int, QString>& names) = 0;
    // The kind a click on the preview adds now, and whether as a neutral one.
    virtual Type getAddingLocalAdjustment() const = 0;
    virtual bool isNeutralAdding() const = 0;

    // A geometry edit of a gesture: the first one opens the pending history
    // step, later ones refresh its after-state; withInking shows only this
    // adjustment's mask while it moves.
    virtual void updateAdjustmentGeometry(LocalAdjustmentID id, bool withInking, const EditFunction& edit,
                                          CommandID commandId) = 0;
    // The same for a parameter, with the label, unit and value the history shows.
    virtual void updateAdjustmentParameter(LocalAdjustmentID id, const EditFunction& edit, CommandID commandId,
                                           const QString& label, const QString& unit, double value) = 0;
    // Applies the edit to a copy and keeps the copy when it changed; no history.
    virtual bool updateLocalAdjustment(LocalAdjustmentID id, const EditFunction& edit, bool refreshSliders) = 0;
    // Pushes the pending step of the gesture.
    virtual void storeHistoryCommand() = 0;
    // Forgets the pending step of a gesture whose change was put back.
    virtual void dropHistoryCommand() = 0;
    // A number of the pending step's own, 0 when no step is pending: an answer
    // that comes late can tell whether the step it would close is still its own.
    virtual std::uint64_t pendingStep() const = 0;
    // Recomputes the preview values and the visible flag; true when either changed.
    virtual bool updateViewGeometry(LocalAdjustment& adjustment) = 0;
    virtual double getMaxCpRadius() = 0;
    // Switches the filter's local adjustments on, with a history step when they were off.
    virtual void enableFilterModel() = 0;
    // Copies the named mask parameters of the geometry into the adjustment's
    // sliders (and the other selected ones'); true when a value changed.
    virtual bool syncMaskParameters(LocalAdjustmentID id, const QStringList& names) = 0;
    virtual void refreshSliderParameters() = 0;
    virtual std::optional<std::reference_wrapper<const LocalAdjustment>> getCpById(LocalAdjustmentID id) const = 0;
    virtual void resetAddingLocalAdjustment(Type type) = 0;
    virtual void removeLocalAdjustments(const std::deque<LocalAdjustmentID>& ids) = 0;
    // In list order.
    virtual std::deque<LocalAdjustmentID>
    getLocalAdjustmentIds(const std::function<bool(const LocalAdjustment&)>& predicate) const = 0;
    // The next id and the kind's next name number step back by one.
    virtual void rollbackLocalAdjustmentCreation(Type type) = 0;

Q_SIGNALS:
    // isConverted: a classic adjustment that came over to the advanced ones.
    void localAdjustmentAdded(int id, bool isConverted = false);
    void localAdjustmentsChanged();
    void localAdjustmentMoved();
    void localAdjustmentRemoved();
    void effectOverlayEnabledChanged();
};

} // namespace ui::controlPoint
