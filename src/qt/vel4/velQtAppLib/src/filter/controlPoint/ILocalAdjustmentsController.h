#pragma once

#include <orv/ColorSpace.h>
#include <orv/Value.h>

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class VelCorrectionController;

namespace ui::controlPoint {

// What the correction controller needs of a controller of local adjustments:
// their arrays and state in the corrections, the colours the engine
// measures under them, and the signals after which the preview is rendered.
class ILocalAdjustmentsController : public QObject {
    Q_OBJECT

public:
    // Writes the display-only masks (inking) of the enabled adjustments into
    // the corrections of a render.
    virtual void addRasterizationMaskArray(Orv::Dictionary& corrections, const Orv::Dictionary& laState,
                                           const std::string& dynamicFilterKey, const Orv::Dictionary& uiParams) = 0;
    virtual void setCorrectionController(std::weak_ptr<VelCorrectionController> controller) = 0;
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

Q_SIGNALS:
    void localAdjustmentsChanged();
    void localAdjustmentMoved();
    void localAdjustmentRemoved();
    void effectOverlayEnabledChanged();
};

} // namespace ui::controlPoint
