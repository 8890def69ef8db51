#pragma once

#include "controlPoint/LocalAdjustmentsFilterController.h"

#include <orv/Value.h>

#include <string>

namespace ui::color {

// The local adjustments of the colour-filter stack as the engine takes
// them: one blend element per filter, in stack order, whose "Id" is the
// filter's unique id (the "LAIndex" of its stack entry) and whose geometry
// holds the filter's background opacity ("baseFill" / 100) and the filter's
// own control points. Everything else is the per-filter controller's.
class LocalAdjustmentsController : public controlPoint::LocalAdjustmentsFilterController {
    Q_OBJECT

public:
    using LocalAdjustmentsFilterController::LocalAdjustmentsFilterController;
    ~LocalAdjustmentsController() override;

    // One blend element per filter, also for filters without control points.
    Orv::ValueArray getLocalAdjustmentsParameters() override;
    // Fills out from blend elements; the control points of an element go to
    // its filter, and (new kind) its background opacity back into the filter.
    void readLocalAdjustments(std::vector<controlPoint::LocalAdjustment>& out, const Orv::ValueArray& elements,
                              const Orv::Dictionary& uiParams) override;
    // "RasterizationMaskArray": the active filter's id when one of its
    // control points is inked (its other control points are then disabled)
    // or the effect overlay is on; empty otherwise; absent when the stack
    // of the corrections has no active filter.
    void addRasterizationMaskArray(Orv::Dictionary& corrections, const Orv::Dictionary& laState,
                                   const std::string& dynamicFilterKey, const Orv::Dictionary& uiParams) override;

    // New kind: each filter's element with its background only; classic kind: none.
    Orv::ValueArray backgroundLocalAdjustments() const;
    Orv::Dictionary makeBackgroundLocalAdjustment(float opacity, const std::string& id) const;

    void parseQLXPluginAdvancedCPs(std::vector<controlPoint::LocalAdjustment>& out, const Orv::ValueArray& elements,
                                   const Orv::Dictionary& uiParams);
    void parseQLXPluginClassicCPs(std::vector<controlPoint::LocalAdjustment>& out, const Orv::ValueArray& elements,
                                  const Orv::Dictionary& uiParams);

private:
    // The filter's background opacity, 0..1; 0 without a "baseFill" slider.
    float backgroundOpacity(int position) const;
    Orv::Dictionary blendElement(int position) const;
    // The control points of one element, read by the base and given to the
    // filter at that position; ids read before are skipped.
    void readElementControlPoints(std::vector<controlPoint::LocalAdjustment>& out, const Orv::ValueArray& entries,
                                  const Orv::Dictionary& uiParams, int position);
};

} // namespace ui::color
