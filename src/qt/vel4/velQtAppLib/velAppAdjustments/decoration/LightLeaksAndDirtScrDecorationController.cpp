/*
 * Hands the base its centre limits and holds the flag that decides whether the rectangle is drawn;
 * the rectangle's item repaints on the flag's signal.
 */
#include "decoration/LightLeaksAndDirtScrDecorationController.h"

namespace ui::filter::decoration {

LightLeaksAndDirtScrDecorationController::LightLeaksAndDirtScrDecorationController(
    DynamicFilterListController* filterListController, ui::image::NavigatorUIController* navigatorController,
    ui::history::HistoryCommandController* historyCommandController, QObject* parent)
    : CenterDecorationController(filterListController, navigatorController, historyCommandController, parent,
                                 QString(), 0.25, 0.75)
{
}

void LightLeaksAndDirtScrDecorationController::setVisible(bool value)
{
    // An unchanged value sends no signal, so repeated calls cause no repaint.
    if (value == shown)
        return;
    shown = value;
    Q_EMIT visibleChanged();
}

} // namespace ui::filter::decoration
