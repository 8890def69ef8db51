/*
 * Sends the current corrections to the processing engine, at once when the caller brings a
 * progress object and otherwise through a delayed update. Both routes end in
 * sendParametersToEngine, which the blocking flag can turn into a no-op. A delayed update gathers
 * its parameters when it fires, so it sends the state of that moment and not that of the request.
 */
#include "filter/CorrectionController.h"

#include "window/DefaultProgressCallback.h"
#include "window/ProgressBarPopupController.h"

#include "IProcessingEngine.h"

#include <QDebug>

// The delayed callback captures this, so the controller must stay at one address while an update
// can be pending.
CorrectionController::CorrectionController(const std::shared_ptr<vel::plugin::logic::IProcessingEngine>& engine,
                                           const std::shared_ptr<ui::window::ProgressBarPopupController>& popup,
                                           std::unique_ptr<DelayTimer> engineUpdateTimer)
    : processingEngine(engine), progressPopup(popup),
      engineUpdate(
          kEngineUpdateIntervalMs, [this](std::int32_t lowScaleOnly) { onEngineUpdateTimeout(lowScaleOnly); },
          std::move(engineUpdateTimer))
{
}

CorrectionController::~CorrectionController() = default;

void CorrectionController::setEngineUpdatesBlocked(bool blocked)
{
    engineUpdatesBlocked.exchange(blocked);
}

void CorrectionController::updateEngineParameters(std::shared_ptr<Orv::Progress> progress)
{
    if (progress) {
        // The send below already carries the current state, so an update still waiting is dropped.
        engineUpdate.cancel();
        qDebug() << "try update engine";
        sendParametersToEngine(std::move(progress), 0);
        return;
    }
    qDebug() << "postpone update engine";
    engineUpdate.scheduleWithin(kEngineUpdateIntervalMs, 0);
}

void CorrectionController::updateEngineParametersWithInterval(int intervalMs, std::int32_t lowScaleOnly)
{
    qDebug() << "postpone update engine";
    engineUpdate.scheduleWithin(intervalMs, lowScaleOnly);
}

Orv::Dictionary CorrectionController::getCurrentCorrections()
{
    CorrectionsRequest request = CorrectionsRequest::result();
    return getCorrections(request, QString(), false);
}

Orv::Dictionary CorrectionController::getEngineParameters(bool forResult)
{
    CorrectionsRequest request = forResult ? CorrectionsRequest::result() : CorrectionsRequest::display();
    return convertToEngineParameters(getCorrections(request, QString(), true));
}

void CorrectionController::sendParametersToEngine(std::shared_ptr<Orv::Progress> progress, std::int32_t lowScaleOnly)
{
    if (engineUpdatesBlocked.load()) {
        // Nothing is rendered while blocked, yet the progress is completed so that its holder does
        // not wait for a render that never starts.
        if (progress)
            progress->Complete();
        return;
    }
    CorrectionsRequest result = CorrectionsRequest::result();
    // The geometry comes from the result request, the parameters passed beside it from the display
    // request.
    const Orv::Dictionary geometry = convertToEngineParameters(getCorrections(result, QString(), true));
    processingEngine->processOutputImage(lowScaleOnly, getEngineParameters(false), geometry, std::move(progress));
    // The caller's progress went to the call above; this one gets its own, which nothing here
    // observes.
    processingEngine->processFullScaleOutputImage(getEngineParameters(false), std::make_shared<Orv::Progress>());
}

void CorrectionController::onEngineUpdateTimeout(std::int32_t lowScaleOnly)
{
    auto progress = std::make_shared<Orv::ProgressWithCallback>(ui::window::DefaultProgressCallback(progressPopup));
    sendParametersToEngine(std::move(progress), lowScaleOnly);
}
