/*
 * Passes the views' visibility on to the engine's histogram measuring, and the measured data on to
 * the model. The shown flag is kept here so that it can be sent again for a new image.
 */
#include "histogram/HistogramController.h"

#include "IHistogramController.h"

#include <QDebug>

namespace ui::histogram {

HistogramController::HistogramController(std::shared_ptr<vel::plugin::logic::IHistogramController> logicHistogram_)
    : logicHistogram(std::move(logicHistogram_))
{
    logicHistogram->setEnabled(false);
}

void HistogramController::dynamicModelShown(bool isShown)
{
    if (isShown == shown)
        return;
    shown = isShown;
    qDebug().nospace() << "Histogram shown on the screen: " << int(shown);
    logicHistogram->setEnabled(shown);
    if (logicHistogram->isEnabled())
        logicHistogram->requestUpdate();
}

void HistogramController::restoreShownState()
{
    // dynamicModelShown would return early here, because the flag itself has not changed.
    logicHistogram->setEnabled(shown);
}

void HistogramController::setHistogram(const Orv::Dictionary& histogram)
{
    histogramModel.setHistogram(histogram);
    // Never cleared again, so the signal comes with the first histogram alone.
    if (!measured) {
        measured = true;
        Q_EMIT measuredChanged();
    }
}

} // namespace ui::histogram
