#pragma once

#include "IImageContainer.h"

#include <orv/Progress.h>
#include <orv/Value.h>

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Which corrections getCorrections writes.
struct CorrectionsRequest {
    // 0: no local adjustments; 1: those of the active version; 2: both versions.
    std::int32_t localParametersMode = 1;
    // Non-zero: for the preview, with the display-only state of the local adjustments.
    std::int32_t forDisplay = 0;

    // Stored results, presets, last edits, the host and the engine's geometry.
    static CorrectionsRequest result() { return {1, 0}; }
    // Renders and the states the history records.
    static CorrectionsRequest display() { return {2, 1}; }
};

// How the rest of the system reads, applies and edits the corrections of a
// filter application: the history, the image, the editors, the presets and
// the local adjustments hold this, the application's correction controller
// implements it. GUI thread unless a member says otherwise.
class IVelCorrectionController {
public:
    virtual ~IVelCorrectionController() = default;

    // State.
    // The complete corrections of the current state; the name narrows the
    // dynamic-filter part (empty: all filters).
    virtual Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) = 0;
    // The corrections with the result request.
    virtual Orv::Dictionary getCurrentCorrections() = 0;
    virtual Orv::Dictionary convertToEngineParameters(Orv::Dictionary corrections) = 0;
    // The engine parameters of the result request (true: saving, the host)
    // or of the display request (false: renders).
    virtual Orv::Dictionary getEngineParameters(bool forResult) = 0;
    // A field of a slider of a float model (as text) or of an edge of the
    // burned edges; invalid for an unknown model.
    virtual QVariant getParameterFieldById(const QString& modelName, unsigned row, int role) = 0;
    virtual std::string getDynamicFilterKey() const = 0;
    // The first activation key; empty, with a warning, for a model without one.
    virtual std::string getPluginName() const = 0;
    // True while the classic local adjustments are the ones in use.
    virtual bool classicLocalAdjustmentsInUse() const = 0;

    // Applying and rendering.
    virtual void prepareInitialState(const std::string& parameters,
                                     vel::plugin::logic::IImageContainer::ParamsSource source) = 0;
    // Reads the corrections into the models; with updateEngine the engine
    // renders them, otherwise the progress (if any) is completed.
    virtual void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                  bool updateEngine) = 0;
    // Sets the controls by `apply` (without a render of its own) and asks for
    // a render unless the engine's parameters stayed those of the last final
    // render.
    virtual void applyRenderingOnlyAChange(const std::function<void()>& apply) = 0;
    // Records the last edit as a history step, which applies it.
    virtual void applyLastEdit(const Orv::Dictionary& corrections) = 0;
    // While blocked nothing reaches the engine. Any thread.
    virtual void setEngineUpdatesBlocked(bool blocked) = 0;
    // With a progress: renders at once. Without: paced, coalesced.
    virtual void updateEngineParameters(std::shared_ptr<Orv::Progress> progress) = 0;
    virtual void warnAboutOldLA() = 0;
    // The filter list anew from the database.
    virtual void reloadDynamicFilters() = 0;

    // Editing, each as the controls of the window do it.
    // Every preset model to its first entry; with resetSubControllers the
    // models and the burned edges to their defaults; with resetCPsController
    // no local adjustments. No history.
    virtual void reset(bool resetSubControllers = true, bool resetCPsController = true) = 0;
    virtual void setValue(int idx, double value, const QString& modelName) = 0;
    virtual void storeHistoryCommand() = 0;
    // With a history step.
    virtual void setLocalParametersEnabled(bool enabled) = 0;
    virtual void setCorrectionEnabled(bool enabled, const QString& modelName, bool cacheStateForHistoryCmd = false) = 0;
    virtual void enableFilterIfDisabled(const QString& modelName, bool cacheStateForHistoryCmd = false) = 0;
    virtual void setDynamicFilterEnabled(int filterIndex, bool enabled, bool cacheStateForHistoryCmd = false) = 0;
};
