/*
 * Paces the way from edited corrections to the engine and keeps count of which edits a final
 * render has taken in. Each request for an update raises the change counter, then either renders
 * at once or leaves the work to the delayed call, whose timeout ends in the same render path. A
 * render notes the counter before it reads the corrections and afterwards records that number as
 * covered. Comparing the two counters tells whether the last final render still matches the
 * controls, which lets a state that is set again go without a render. The mutex guards the
 * counters and the remembered parameters, and is not held while corrections are gathered.
 */
#include "filter/CorrectionController.h"

#include "window/DefaultProgressCallback.h"
#include "window/ProgressBarPopupController.h"

#include "IProcessingEngine.h"

#include <QDebug>
#include <algorithm>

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
    countChange();
    if (progress) {
        // This render reads the whole current state, so a pending update would only repeat it.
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
    countChange();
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
    const std::uint64_t seen = changesSoFar();
    if (engineUpdatesBlocked.load()) {
        if (progress)
            progress->Complete();
        // Left to the render that ends the blocking, as its callers intend.
        coverChanges(seen, 0);
        return;
    }
    renderToEngine(seen, std::move(progress), lowScaleOnly);
}

// Skips the test of engineUpdatesBlocked that sendParametersToEngine makes; otherwise the render
// is the same.
void CorrectionController::sendParametersDespiteBlocking(std::shared_ptr<Orv::Progress> progress)
{
    engineUpdate.cancel();
    renderToEngine(changesSoFar(), std::move(progress), 0);
}

std::uint64_t CorrectionController::changesSoFar() const
{
    const std::lock_guard lock(renders);
    return changes;
}

void CorrectionController::renderToEngine(std::uint64_t seen, std::shared_ptr<Orv::Progress> progress,
                                  std::int32_t lowScaleOnly)
{
    const Orv::Dictionary geometry = resultGeometry();
    const Orv::Dictionary display = getEngineParameters(false);
    const std::uint64_t finalRender =
        processingEngine->processOutputImage(lowScaleOnly, display, geometry, std::move(progress));
    // The full-scale output gets a progress of its own, so the caller's progress follows the first
    // call only.
    processingEngine->processFullScaleOutputImage(display, std::make_shared<Orv::Progress>());
    // With 0 the changes stay uncovered, so finalRenderOfCurrentCorrections goes on reporting that
    // they wait.
    if (finalRender != 0) {
        coverChanges(seen, finalRender);
        const std::lock_guard lock(renders);
        // coverChanges has released the lock by now, so another render may have become the
        // covering one; its parameters must not be overwritten with older ones.
        if (coveringRender == finalRender) {
            coveringParameters = display;
            coveringGeometry = geometry;
        }
    }
}

void CorrectionController::countChange()
{
    const std::lock_guard lock(renders);
    ++changes;
}

// Suppose a render saw change 5 and edit 6 came while it gathered the corrections. Covering 5 with
// render 12 leaves coveredChanges at 5 against changes at 6, so the current corrections still
// count as waiting. A render that saw fewer changes than are already covered is ignored. A
// finalRender of 0 covers the changes but keeps the earlier render number.
void CorrectionController::coverChanges(std::uint64_t seen, std::uint64_t finalRender)
{
    const std::lock_guard lock(renders);
    if (seen < coveredChanges)
        return;
    coveredChanges = seen;
    if (finalRender != 0)
        coveringRender = std::max(coveringRender, finalRender);
}

std::uint64_t CorrectionController::finalRenderOfCurrentCorrections() const
{
    const std::lock_guard lock(renders);
    return coveredChanges == changes ? coveringRender : 0;
}

bool CorrectionController::rendersCurrentCorrections()
{
    // The counters are compared first because the second test has to gather all corrections twice.
    if (finalRenderOfCurrentCorrections() == 0)
        return false;
    return rendersCurrentParameters();
}

Orv::Dictionary CorrectionController::resultGeometry()
{
    CorrectionsRequest result = CorrectionsRequest::result();
    return convertToEngineParameters(getCorrections(result, QString(), true));
}

bool CorrectionController::rendersCurrentParameters()
{
    const Orv::Dictionary geometry = resultGeometry();
    const Orv::Dictionary display = getEngineParameters(false);
    // Locked only after both dictionaries are built: gathering them runs subclass code, and the
    // mutex cannot be taken twice by one thread.
    const std::lock_guard lock(renders);
    return display == coveringParameters && geometry == coveringGeometry;
}

void CorrectionController::applyRenderingOnlyAChange(const std::function<void()>& apply)
{
    // Has to be asked before apply(), which may change the controls and raise the change counter.
    const bool rendered = rendersCurrentCorrections();
    apply();
    // Setting the controls may have asked for a render (a list of points
    // cleared and filled again); nothing was waiting before, so only that.
    if (rendered && rendersCurrentParameters()) {
        engineUpdate.cancel();
        const std::lock_guard lock(renders);
        coveredChanges = changes;
        return;
    }
    updateEngineParameters(nullptr);
}

void CorrectionController::onEngineUpdateTimeout(std::int32_t lowScaleOnly)
{
    auto progress = std::make_shared<Orv::ProgressWithCallback>(ui::window::DefaultProgressCallback(progressPopup));
    // Renders held back take this one with them.
    if (holdsRenders()) {
        // The call is virtual, so a subclass that holds renders gets this one with its progress.
        // It carries no lowScaleOnly, so a quick preview is passed on as an ordinary update.
        updateEngineParameters(std::move(progress));
        return;
    }
    sendParametersToEngine(std::move(progress), lowScaleOnly);
}
