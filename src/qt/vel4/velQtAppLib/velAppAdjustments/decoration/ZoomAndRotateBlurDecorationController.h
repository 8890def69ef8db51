#pragma once

#include "decoration/CenterDecorationController.h"

#include <optional>

namespace ui::filter::decoration {

// The zoom-and-rotate blur: the protected disc ("protectCenter"), the
// reach of the zoom ("zoomStrength") beyond it and four handles on the outer
// circle turned by "rotateStrength". Radii in half diagonals.
class ZoomAndRotateBlurDecorationController : public CenterDecorationController {
    Q_OBJECT

public:
    ZoomAndRotateBlurDecorationController(DynamicFilterListController* filterListController,
                                          ui::image::NavigatorUIController* navigatorController,
                                          ui::history::HistoryCommandController* historyCommandController,
                                          QObject* parent = nullptr);

    // A rotation handle (0 to 3) moved to position (half diagonals from the
    // centre); true when "rotateStrength" changed.
    Q_INVOKABLE bool setHandlerRelativePosition(int index, QPointF position);
    Q_INVOKABLE void pressHandler(int index);
    Q_INVOKABLE void resetAngle();

    double getProtectCenterRadius() const;
    double getZoomRadius() const;
    // Degrees counter-clockwise on the screen, as QLineF measures them.
    double getHandleAngleOffset(int index) const;
    double getHandleAngle(int index) const;
    QPointF getHandlePosition(int index) const;
    bool setProtectCenterRadius(double radius);
    bool setZoomRadius(double radius);
    void resetProtectCenter();
    void resetZoomStrength();
    void showProtectCenterTooltip(std::optional<double> value = {});
    void showZoomStrengthTooltip(std::optional<double> value = {});
    void showRotateStrengthTooltip(std::optional<double> value = {});

    static constexpr int kHandleCount = 4;
};

} // namespace ui::filter::decoration
