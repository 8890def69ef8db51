/*
 * Records what the geometry controllers ask of their owner, so that a test can drive them and then
 * read the public fields. The state is the adjustment list and one optional open step: recorded
 * edits open or refresh it, storing moves it to the stored steps, and dropping discards it.
 * Several requests are merely counted or noted, and the overrides with empty bodies do nothing.
 */
#pragma once

// The least owner the geometry controllers need, in place of the local
// adjustments controller: it keeps the adjustments, applies edits to a copy
// and keeps it when they report a change, refreshes the preview values
// through the real zoom and navigator, and notes the history steps as the
// owner would open, refresh and store them.

#include "controlPoint/ILocalAdjustmentsController.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace ui::image {
// Declarations are enough here, as the class holds just references to both.
class ZoomUIController;
class NavigatorUIController;
} // namespace ui::image

namespace localadjustments_test {

using ui::controlPoint::LocalAdjustment;

class OwnerStandIn : public ui::controlPoint::ILocalAdjustmentsController {
public:
    // One change kept as the whole list before and after it, which also covers an edit that
    // removes adjustments. A step opened by a geometry edit starts with no label or unit and a
    // value of 0.
    struct Step {
        CommandID command;
        std::vector<LocalAdjustment> before;
        std::vector<LocalAdjustment> after;
        QString label;
        QString unit;
        double value = 0;
    };

    OwnerStandIn(ui::image::ZoomUIController& zoom, ui::image::NavigatorUIController& navigator);

    // Adds an adjustment of that geometry, as its controller would.
    int add(ui::controlPoint::Geometry geometry, int id);
    LocalAdjustment& at(int id);
    // T must be the concrete type the adjustment holds, because the result of as<T>() is
    // dereferenced at once.
    template <typename T>
    T& geometryOf(int id)
    {
        return *at(id).geometry.as<T>();
    }

    void updateAdjustmentGeometry(int id, bool withInking, const EditFunction& edit, CommandID commandId) override;
    void updateAdjustmentParameter(int id, const EditFunction& edit, CommandID commandId, const QString& label,
                                   const QString& unit, double value) override;
    bool updateLocalAdjustment(int id, const EditFunction& edit, bool refreshSliders) override;
    void storeHistoryCommand() override;
    // Forgets the step but does not take its edits back.
    void dropHistoryCommand() override { pending.reset(); }
    // Zero means no open step; numbers start at 1 because the counter is raised when a step opens.
    // Storing or dropping does not lower it: after step 1 comes step 2, so code that noted 1 can
    // tell that the open step is not its own.
    std::uint64_t pendingStep() const override { return pending ? pendingNumber : 0; }
    bool updateViewGeometry(LocalAdjustment& adjustment) override;
    double getMaxCpRadius() override { return maxCpRadius; }
    void enableFilterModel() override { ++enables; }
    bool syncMaskParameters(int id, const QStringList& names) override;
    void refreshSliderParameters() override { ++sliderRefreshes; }
    std::optional<std::reference_wrapper<const LocalAdjustment>> getCpById(int id) const override;
    void resetAddingLocalAdjustment(ui::controlPoint::Type type) override { addingTypes.push_back(type); }
    void removeLocalAdjustments(const std::deque<int>& ids) override;
    std::deque<int> getLocalAdjustmentIds(const std::function<bool(const LocalAdjustment&)>& predicate) const override;
    void rollbackLocalAdjustmentCreation(ui::controlPoint::Type) override { ++rollbacks; }

    // The correction controller's side is not used here.
    void addRasterizationMaskArray(Orv::Dictionary&, const Orv::Dictionary&, const std::string&,
                                   const Orv::Dictionary&) override
    {
    }
    void setCorrectionController(std::weak_ptr<IVelCorrectionController>) override {}
    void reset() override {}
    Orv::ValueArray getLocalAdjustmentsParameters() override { return {}; }
    Orv::Dictionary getUIParams(bool) override { return {}; }
    void applyUIParams(const Orv::ValueArray&, const Orv::Dictionary&) override {}
    void updateColors(const std::vector<std::pair<std::uint32_t, Orv::Color>>&) override {}
    void updateLocalAdjustmentsVisibleStatus(bool) override {}
    int localAdjustmentsCount() const override { return static_cast<int>(adjustments.size()); }
    std::vector<LocalAdjustment> getLocalAdjustments() const override { return adjustments; }
    QMap<int, QString> getNamesForMigration() const override { return {}; }
    void insertLAs(const std::vector<LocalAdjustment>&, const QMap<int, QString>&) override {}
    ui::controlPoint::Type getAddingLocalAdjustment() const override { return ui::controlPoint::None; }
    bool isNeutralAdding() const override { return false; }

    // Both are held by reference and must outlive this object.
    ui::image::ZoomUIController& zoom;
    ui::image::NavigatorUIController& navigator;
    std::vector<LocalAdjustment> adjustments;
    // While this is set, further recorded edits belong to the same step and their command is
    // ignored.
    std::optional<Step> pending;
    std::uint64_t pendingNumber = 0;
    std::vector<Step> stored;
    // Counts stores asked for with no step open, so a test can show that a gesture was not closed
    // twice.
    int emptyStores = 0;
    // One entry for each geometry edit asked for, added before the edit runs, so failed edits
    // count too.
    std::vector<bool> inkingRequests;
    double maxCpRadius = 1.0;
    int enables = 0;
    int sliderRefreshes = 0;
    int rollbacks = 0;
    std::vector<ui::controlPoint::Type> addingTypes;
    std::vector<std::deque<int>> removals;
};

} // namespace localadjustments_test
