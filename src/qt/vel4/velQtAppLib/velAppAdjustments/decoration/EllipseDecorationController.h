#pragma once

#include "decoration/CenterDecorationController.h"

#include <QVector>
#include <optional>

namespace ui::filter::decoration {

enum class LineType { InnerLine = 0, OuterLine = 1 };

// The elliptical zone around the centre: the inner ellipse ("Protect
// Center"), the outer one at a factor of it ("Transition") and its angle.
// Radii are fractions of half the zoomed image's diagonal.
class EllipseDecorationController : public CenterDecorationController {
    Q_OBJECT

public:
    EllipseDecorationController(DynamicFilterListController* filterListController,
                                ui::image::NavigatorUIController* navigatorController,
                                ui::history::HistoryCommandController* historyCommandController, QObject* parent,
                                const QString& filterName);

    // A handle (0 left, 1 top, 2 right, 3 bottom) dragged to pos, pixels
    // from the centre.
    Q_INVOKABLE void moveHandler(int index, QPointF pos, double imgDiagonal);
    Q_INVOKABLE void resetSmallEllipse(int index);
    Q_INVOKABLE void pressHandler(int index);

    float innerRadiusX() const;
    float innerRadiusY() const;
    float outerRadiusFactor() const;
    float radiusX(LineType line) const;
    float radiusY(LineType line) const;
    // Degrees, clockwise on the screen: 360 - "alpha".
    float rotation() const;
    bool setRotation(float degrees);
    // The four handles' places, in radius units from the centre.
    QVector<QPointF> handleOffsets() const;
    // Resizes the inner ellipse (keeping its aspect) or the transition so
    // that its outline passes through the pointer (radius units from the
    // centre); false when the pointer is already on it.
    bool moveEllipse(QPointF relative, LineType line);
    void showProtectCenterTooltip(std::optional<float> x = {}, std::optional<float> y = {});
    void showTransitionTooltip(std::optional<float> value = {});
    void updateHistoryValue();
    void resetRotation();
    void resetInnerRadii();
    void resetTransition();
};

} // namespace ui::filter::decoration
