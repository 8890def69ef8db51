#pragma once

#include "displayMode/QuellDisplayModeController.h"
#include "corrections/VelCorrectionController.h"
#include "filter/colorRanges/ColorRangesController.h"

#include "IImageContainer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ui::image {
class NavigatorUIController;
class ZoomUIController;
} // namespace ui::image
namespace ui::notification {
class Controller;
}

namespace ui::quell {

class NoiseMeasureController;
class ProfilesController;

// The correction controller of the noise-reduction application. One
// corrections dictionary reaches the engine: the filter parameters, then the
// current noise profile, the display mode and the colour ranges, each
// overwriting entries of the same name.
class CorrectionController : public VelCorrectionController {
    Q_OBJECT

public:
    CorrectionController(const QJsonDocument& correctionModel,
                         const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                         ui::image::ZoomUIController* zoom, ui::image::NavigatorUIController* navigator,
                         std::shared_ptr<ui::history::HistoryCommandController> history,
                         std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup,
                         std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings,
                         std::shared_ptr<ui::categories::IController> categories,
                         ui::notification::Controller& notifications);
    ~CorrectionController() override;

    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                          bool updateEngine) override;
    // While renders are held (see holdRenders), a render with
    // a progress waits, its progress with it. Any thread.
    void updateEngineParameters(std::shared_ptr<Orv::Progress> progress) override;
    void initSubControllers() override;
    void registerQMLProperties(QQmlEngine* engine, const QString& prefix) override;
    // With the sub-controllers also the colour ranges go back to their start.
    Q_INVOKABLE void reset(bool resetSubControllers = true, bool resetCPsController = true) override;
    // The profile of the last edit first, then its corrections.
    void applyLastEdit(const Orv::Dictionary& corrections) override;
    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;

    bool hasNoiseProfile() const;
    // An opened image's first picture is the one with its noise profile.
    // From holdRenders on, the renders asked for with a progress wait;
    // holdRendersWhileEstimating then makes them as one render at once, or,
    // with an estimation on its way, once every estimation has ended
    // (answered, or given up: then without its profile).
    void holdRenders();
    void holdRendersWhileEstimating();
    // Runs the call at once when no noise estimation is on its way, else
    // once every estimation has ended (answered, or given up). GUI thread.
    void afterNoiseEstimations(std::function<void()> call);
    bool holdsRenders() override;
    void loadNoiseProfile(const Orv::Dictionary& parameters,
                          vel::plugin::logic::IImageContainer::ParamsSource source);
    void resetDisplayMode();

    NoiseMeasureController& noiseMeasureController() { return *noiseMeasure; }
    ProfilesController& profilesController() { return *profiles; }
    DisplayModeController& displayModeController() { return displayModes; }
    ui::colorRanges::ColorRangesController& colorRangesController() { return colorRanges; }

private:
    void onDisplayModeChanged();
    std::shared_ptr<Orv::Progress> uiProgress() const;
    void connectLocalAdjustments(LocalAdjustmentsController* controller);
    // Ends the holding and makes the renders held, as one.
    void releaseHeldRenders();

    std::shared_ptr<ProfilesController> profiles;
    std::shared_ptr<NoiseMeasureController> noiseMeasure;
    DisplayModeController displayModes;
    ui::colorRanges::ColorRangesController colorRanges;
    // The opening's loader asks for its render on a worker thread.
    std::mutex holdMutex;
    bool holdingRenders = false;
    std::vector<std::shared_ptr<Orv::Progress>> heldRenders;
};

} // namespace ui::quell
