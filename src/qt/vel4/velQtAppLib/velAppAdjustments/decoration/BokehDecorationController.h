#pragma once

#include "decoration/EllipseDecorationController.h"

namespace ui::filter::decoration {

// The bokeh filter's sharp zone: the ellipse, or with the switcher on, a
// straight band through the centre (its half-width "lowerRadius*", the
// transition's outer edge "upperRadius*").
class BokehDecorationController : public EllipseDecorationController {
    Q_OBJECT
    Q_PROPERTY(int switcherState READ switcherState NOTIFY switcherStateChanged)

public:
    BokehDecorationController(DynamicFilterListController* filterListController,
                              ui::image::NavigatorUIController* navigatorController,
                              ui::history::HistoryCommandController* historyCommandController,
                              QObject* parent = nullptr);

    int switcherState() const;

    float lowerRadius() const;
    float upperRadius() const;
    float radius(LineType line) const;
    // Moves the band's edge (inner) or the transition's (outer) to the
    // pointer's distance from the axis (radius units from the centre);
    // false when it is already there.
    bool moveLine(QPointF relative, LineType line);
    void showProtectLineTooltip(std::optional<float> value = {});
    void showTransitionLineTooltip(std::optional<float> value = {});
    void resetProtectLines();
    void resetTransitionLines();

Q_SIGNALS:
    void switcherStateChanged();
};

} // namespace ui::filter::decoration
