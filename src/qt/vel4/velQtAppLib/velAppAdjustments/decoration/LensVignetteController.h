#pragma once

#include "decoration/CenterDecorationController.h"

#include <optional>

namespace ui::filter::decoration {

// The lens vignette's outline: its scale S = (200 - "vigSize") * 0.005,
// from 1 (vigSize 0) down to 0.5 (vigSize 100); its shape "vigShape".
class LensVignetteController : public CenterDecorationController {
    Q_OBJECT

public:
    LensVignetteController(DynamicFilterListController* filterListController,
                           ui::image::NavigatorUIController* navigatorController,
                           ui::history::HistoryCommandController* historyCommandController, QObject* parent = nullptr);

    float getVignetteScale() const;
    float getVignetteShape() const;
    // The outline scaled by the factor, within 0.5 to 1 of its full size.
    bool scaleSize(float factor);
    void resetSize();
    void showSizeTooltip(std::optional<double> value = {});
};

} // namespace ui::filter::decoration
