/*
 * Keeps one noise record for each undo stack, under the same index, and passes the active image's
 * record to the measurement controller. createStacks() must have made the records before
 * setActiveStack() can hand one over.
 */
#include "history/QuellHistoryCommandController.h"

#include <QDebug>

namespace ui::history {

using ImageNoiseInfo = ui::quell::NoiseMeasureController::ImageNoiseInfo;

QuellHistoryCommandController::QuellHistoryCommandController(
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine, QJsonDocument categories)
    : HistoryCommandController(std::move(engine), std::move(categories))
{
    // Called here, this runs the class's own version, so a first record exists from the start.
    createStacks(1);
}

QuellHistoryCommandController::~QuellHistoryCommandController()
{
    noiseMeasureController.reset();
    noiseInfos.clear();
}

void QuellHistoryCommandController::createStacks(std::size_t count)
{
    if (count == 0) {
        // Refused by the base: the stacks, and so the records, stay.
        HistoryCommandController::createStacks(count);
        return;
    }
    // Every image's measurement starts afresh, also with the same count.
    noiseInfos.clear();
    // The new entries are null pointers until the loop fills them; setActiveStack() hands them on
    // without a null check.
    noiseInfos.resize(count);
    for (auto& info : noiseInfos)
        info = std::make_shared<ImageNoiseInfo>();
    HistoryCommandController::createStacks(count);
}

void QuellHistoryCommandController::setActiveStack(unsigned index)
{
    // Goes first, because activeIndex() below is read as the base leaves it.
    HistoryCommandController::setActiveStack(index);
    const auto controller = noiseMeasureController.lock();
    if (!controller)
        return;
    if (activeIndex() < noiseInfos.size())
        controller->setImageNoiseInfo(noiseInfos[activeIndex()]);
    else
        qInfo() << "Noise info stack hasn't filled correctly";
}

void QuellHistoryCommandController::setNoiseMeasureController(
    const std::weak_ptr<ui::quell::NoiseMeasureController>& controller)
{
    // Hands over no record yet; the controller gets one at the next setActiveStack().
    noiseMeasureController = controller;
}

} // namespace ui::history
