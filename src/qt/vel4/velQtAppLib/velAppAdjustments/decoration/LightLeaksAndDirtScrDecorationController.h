#pragma once

#include "decoration/CenterDecorationController.h"

namespace ui::filter::decoration {

// The centre of the light-leak and dirt textures, kept within 0.25 to 0.75
// so that the half-size rectangle around it never leaves the image; the
// rectangle is shown while the view says so (its centre handle pressed).
class LightLeaksAndDirtScrDecorationController : public CenterDecorationController {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)

public:
    LightLeaksAndDirtScrDecorationController(DynamicFilterListController* filterListController,
                                             ui::image::NavigatorUIController* navigatorController,
                                             ui::history::HistoryCommandController* historyCommandController,
                                             QObject* parent = nullptr);

    bool visible() const { return shown; }
    void setVisible(bool value);

Q_SIGNALS:
    void visibleChanged();

private:
    bool shown = false;
};

} // namespace ui::filter::decoration
