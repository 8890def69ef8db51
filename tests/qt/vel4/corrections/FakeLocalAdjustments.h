/*
 * Records what the correction controller hands to its local adjustments and gives it back on
 * request, without any behaviour of its own. Adjustments and state come in through applyUIParams()
 * and go out through the two getters, with a marker that tells how the state was asked for. The
 * factory keeps the last object made of each kind, so a test can inspect the same objects the
 * controller works with. Calls outside this exchange do nothing or return neutral values.
 */
#pragma once

// Controllers of local adjustments as the correction controller sees them,
// until the real ones exist: each keeps the adjustments and the state it was
// given, marks the display-only state of a render, and is made by a factory
// that keeps what it made.

#include "controlPoint/ILocalAdjustmentsController.h"
#include "corrections/VelCorrectionController.h"

#include <memory>
#include <string>
#include <vector>

namespace corrections_test {

class FakeLocalAdjustments : public ui::controlPoint::ILocalAdjustmentsController {
public:
    FakeLocalAdjustments(QVariantList supportedTypes, bool advanced)
        : supportedTypes(std::move(supportedTypes)), advanced(advanced)
    {
    }
    // Marks the render with the state of this controller's own "inking".
    void addRasterizationMaskArray(Orv::Dictionary& corrections, const Orv::Dictionary& laState,
                                   const std::string& dynamicFilterKey, const Orv::Dictionary&) override
    {
        // The state is wrapped in an array of one element, so a test finds it at index 0 and can
        // compare it with the state written elsewhere in the same corrections.
        Orv::ValueArray masks;
        masks.Append(Orv::Value(laState));
        corrections.SetValueForKey("RasterizationMaskArray", Orv::Value(masks));
        inkedFilterKey = dynamicFilterKey;
    }
    // Held weakly: the controller uses this object, and a strong reference back would keep both
    // alive for ever.
    void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller) override { owner = controller; }
    // Counted as well as emptied, since an object that was empty before would not show that it was
    // reset.
    void reset() override
    {
        ++resets;
        adjustments = {};
        state = {};
    }
    Orv::ValueArray getLocalAdjustmentsParameters() override { return adjustments; }
    // The state, and whether it was asked for without the inking.
    Orv::Dictionary getUIParams(bool withoutInking) override
    {
        Orv::Dictionary answer = state;
        // The marker is how a test learns which argument was passed. It travels inside the
        // corrections, so it can come back through applyUIParams().
        answer.SetValueForKey("withoutInking", Orv::Value(withoutInking));
        return answer;
    }
    void applyUIParams(const Orv::ValueArray& cps, const Orv::Dictionary& uiParams) override
    {
        adjustments = cps;
        state = uiParams;
        // Takes off the marker that getUIParams() added. Without this, a state that went out and
        // came back would no longer equal the one first given.
        state.RemoveValueForKey("withoutInking");
    }
    void updateColors(const std::vector<std::pair<std::uint32_t, Orv::Color>>& given) override { colors = given; }
    // Starts as true, so a false seen by a test was set by a call.
    void updateLocalAdjustmentsVisibleStatus(bool shown) override { visible = shown; }
    int localAdjustmentsCount() const override { return static_cast<int>(adjustments.Count()); }
    // The conversion and the coupled sliders are tested on the real controllers.
    std::vector<ui::controlPoint::LocalAdjustment> getLocalAdjustments() const override { return {}; }
    QMap<int, QString> getNamesForMigration() const override { return {}; }
    void insertLAs(const std::vector<ui::controlPoint::LocalAdjustment>&, const QMap<int, QString>&) override {}
    ui::controlPoint::Type getAddingLocalAdjustment() const override { return ui::controlPoint::None; }
    bool isNeutralAdding() const override { return false; }

    // The geometry controllers' side; the correction controller calls none of it.
    void updateAdjustmentGeometry(int, bool, const EditFunction&, CommandID) override {}
    void updateAdjustmentParameter(int, const EditFunction&, CommandID, const QString&, const QString&,
                                   double) override
    {
    }
    bool updateLocalAdjustment(int, const EditFunction&, bool) override { return false; }
    void storeHistoryCommand() override {}
    void dropHistoryCommand() override {}
    // Zero here goes with the empty store and drop above: this object never has a step of its own.
    std::uint64_t pendingStep() const override { return 0; }
    bool updateViewGeometry(ui::controlPoint::LocalAdjustment&) override { return false; }
    double getMaxCpRadius() override { return 1.0; }
    void enableFilterModel() override {}
    bool syncMaskParameters(int, const QStringList&) override { return false; }
    void refreshSliderParameters() override {}
    std::optional<std::reference_wrapper<const ui::controlPoint::LocalAdjustment>> getCpById(int) const override
    {
        // No adjustment can be looked up by id, even when add() has put one in the list; callers
        // get the empty answer.
        return std::nullopt;
    }
    void resetAddingLocalAdjustment(ui::controlPoint::Type) override {}
    void removeLocalAdjustments(const std::deque<int>&) override {}
    std::deque<int> getLocalAdjustmentIds(const std::function<bool(const ui::controlPoint::LocalAdjustment&)>&) const override
    {
        return {};
    }
    void rollbackLocalAdjustmentCreation(ui::controlPoint::Type) override {}

    // One adjustment whose "Id" is the text.
    void add(const std::string& id)
    {
        Orv::Dictionary adjustment;
        adjustment.SetValueForKey("Id", Orv::Value(id));
        adjustments.Append(Orv::Value(adjustment));
    }

    QVariantList supportedTypes;
    bool advanced;
    std::weak_ptr<IVelCorrectionController> owner;
    Orv::ValueArray adjustments;
    Orv::Dictionary state;
    std::vector<std::pair<std::uint32_t, Orv::Color>> colors;
    std::string inkedFilterKey;
    bool visible = true;
    int resets = 0;
};

// Passed to the controller in place of the real factory. The pointers stay null until create() has
// run for that kind.
class FakeLocalAdjustmentsFactory : public VelCorrectionController::ILocalAdjustmentsFactory {
public:
    std::shared_ptr<ui::controlPoint::ILocalAdjustmentsController>
    create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>&, const std::vector<VelParameterInfo>& parameters,
           const QVariantList& supportedTypes, const std::shared_ptr<ui::common::MixpanelEventSender>&,
           ui::settings::Settings&, const std::shared_ptr<ui::history::HistoryCommandController>&, bool advanced,
           bool addingNeutralSupported,
           const std::shared_ptr<ui::filter::DynamicFilterListController>&) override
    {
        auto made = std::make_shared<FakeLocalAdjustments>(supportedTypes, advanced);
        (advanced ? advancedOne : classic) = made;
        // These two are shared by both kinds and overwritten on each call, so they show the
        // arguments of the last one.
        parameterCount = parameters.size();
        neutralAdding = addingNeutralSupported;
        // Ownership is shared with the caller: the object stays readable for the test as long as
        // the factory lives.
        return made;
    }

    std::shared_ptr<FakeLocalAdjustments> classic;
    std::shared_ptr<FakeLocalAdjustments> advancedOne;
    std::size_t parameterCount = 0;
    bool neutralAdding = false;
};

} // namespace corrections_test
