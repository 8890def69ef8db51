#pragma once

#include "filter/DelayedCall.h"
#include "filter/PointerReleaseWatch.h"
#include "interfaces/IVelCorrectionController.h"

#include "IImageContainer.h"

#include <orv/Progress.h>
#include <orv/Value.h>

#include <QJsonObject>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vel::plugin::logic {
class IProcessingEngine;
}
namespace ui::window {
class ProgressBarPopupController;
}

// What every correction controller shares: the corrections layout and the
// activation keys its subclass fills, and the paced path of its state to the
// engine. Edits arrive at the rate of mouse moves; a render is sent at most
// once per interval, and a pending render is never put off by newer edits.
// The release of a pointer ends a drag: the render its moves wait for is
// sent then, not at the end of the interval.
class CorrectionController : public QObject {
public:
    static constexpr int kEngineUpdateIntervalMs = 50;

    // The engine update runs on a timer of the calling thread, or on the one given.
    CorrectionController(const std::shared_ptr<vel::plugin::logic::IProcessingEngine>& engine,
                         const std::shared_ptr<ui::window::ProgressBarPopupController>& progressPopup,
                         std::unique_ptr<DelayTimer> engineUpdateTimer = nullptr);
    ~CorrectionController() override;

    // While blocked nothing reaches the engine; renders asked for meanwhile
    // complete their progress and are not made up for later. Any thread.
    virtual void setEngineUpdatesBlocked(bool blocked);
    // With a progress: renders at once. Without: within 50 ms, coalesced.
    virtual void updateEngineParameters(std::shared_ptr<Orv::Progress> progress);
    // Whether renders asked for now wait for a render to come (a subclass's
    // opening that waits for what the picture needs): a render of the
    // output made elsewhere meanwhile would show a picture that is not yet
    // the one asked for. Any thread.
    virtual bool holdsRenders() { return false; }
    // The complete corrections of the current state; the name narrows the
    // dynamic-filter part (empty: all filters).
    virtual Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) = 0;
    // The corrections with the result request.
    virtual Orv::Dictionary getCurrentCorrections();
    virtual Orv::Dictionary convertToEngineParameters(Orv::Dictionary corrections) = 0;
    virtual void prepareInitialState(const std::string& parameters,
                                     vel::plugin::logic::IImageContainer::ParamsSource source) = 0;
    // Reads the corrections into the models; with updateEngine the engine
    // renders them, otherwise the progress (if any) is completed.
    virtual void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                  bool updateEngine) = 0;
    virtual void warnAboutOldLA() {}

    // The engine parameters of the result request (true: saving, the host)
    // or of the display request (false: renders).
    Orv::Dictionary getEngineParameters(bool forResult);
    // A render within the interval; lowScaleOnly 1 asks for the quick low
    // scales only. Any thread.
    void updateEngineParametersWithInterval(int intervalMs, std::int32_t lowScaleOnly);
    // The render itself: the preview with the result corrections as its
    // geometry, then the full-scale output.
    void sendParametersToEngine(std::shared_ptr<Orv::Progress> progress, std::int32_t lowScaleOnly);
    // The engine's number of the final render asked for the corrections as
    // they are now; 0 while a change still waits for one (a pending update,
    // or quick previews only). Any thread.
    std::uint64_t finalRenderOfCurrentCorrections() const;
    // Sets the controls by `apply` (without a render of its own) and asks for
    // a render unless the engine's parameters stayed those of the last final
    // render, nothing else waiting: a state set again renders nothing.
    void applyRenderingOnlyAChange(const std::function<void()>& apply);

protected:
    // Counts a change that a render will be asked for later.
    void countChange();
    // The render of sendParametersToEngine with every change counted so far,
    // made also while engine updates are blocked: the render that the
    // blocking caller itself waits for. A pending paced update is dropped.
    void sendParametersDespiteBlocking(std::shared_ptr<Orv::Progress> progress);

    QJsonObject correctionsLayout;
    std::vector<std::string> activateKeys;
    std::shared_ptr<vel::plugin::logic::IProcessingEngine> processingEngine;
    std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup;

private:
    void onEngineUpdateTimeout(std::int32_t lowScaleOnly);

    // The changes counted so far: read before the corrections, so that a
    // change made while they are read asks for a render of its own.
    std::uint64_t changesSoFar() const;
    void renderToEngine(std::uint64_t seen, std::shared_ptr<Orv::Progress> progress, std::int32_t lowScaleOnly);
    // The engine parameters of the result request, which a render takes as its geometry.
    Orv::Dictionary resultGeometry();
    // Whether the last final render asked for was of the corrections as they
    // are now, with no change waiting since: the picture shown, or on its
    // way, is theirs already.
    bool rendersCurrentCorrections();
    bool rendersCurrentParameters();
    void coverChanges(std::uint64_t changes, std::uint64_t finalRender);

    DelayedCall engineUpdate;
    // Declared after the call it runs, so that it goes first.
    PointerReleaseWatch releaseWatch{[this] { engineUpdate.runPendingNow(); }};
    std::atomic_bool engineUpdatesBlocked{false};
    mutable std::mutex renders;
    std::uint64_t changes = 0;
    // The changes the newest final render saw, and its number.
    std::uint64_t coveredChanges = 0;
    std::uint64_t coveringRender = 0;
    // What the newest final render was asked with.
    Orv::Dictionary coveringParameters;
    Orv::Dictionary coveringGeometry;
};
